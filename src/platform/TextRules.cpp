#include "platform/TextRules.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace edgemark {

namespace {
inline char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}
} // namespace

QString asciiLowered(QString text)
{
    for (QChar &c : text)
        c = QChar(asciiLower(c.unicode()));
    return text;
}

bool textEquals(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

bool textEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

QStringList splitText(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QStringList splitTextIgnoringCase(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    const qsizetype m = separator.size();
    if (m == 0 || text.size() < m)
        return {text};
    QStringList pieces;
    const QStringView view(text);
    qsizetype pieceStart = 0;
    qsizetype i = 0;
    while (i + m <= text.size()) {
        if (textEquals(view.sliced(i, m), separator)) {
            pieces << text.sliced(pieceStart, i - pieceStart);
            i += m;
            pieceStart = i;
        } else {
            ++i;
        }
    }
    pieces << text.sliced(pieceStart);
    return pieces;
}

QString replaceAll(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return text;
    QString result = text;
    result.replace(from, to, Qt::CaseSensitive);
    return result;
}

QString nameAttributeRewrite(const QString &text)
{
    return replaceAll(text, QStringLiteral("\" name"), QStringLiteral("\" customname"));
}

double textToNumber(QStringView text)
{
    // The extent of the number is found by hand, so that the rule is the same everywhere;
    // the conversion itself is the C library's, correctly rounded (Arena writes values such
    // as 6.103515625e-05 that must come out exact), pinned to the C locale so that "1920.9"
    // does not read as 1920 on a machine set to a decimal comma.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool any = false;
    for (; isDigit(i); ++i)
        any = true;
    if (i < n && text[i] == u'.' && (any || isDigit(i + 1))) {
        for (++i; isDigit(i); ++i)
            any = true;
    }
    if (!any)
        return 0.0;
    // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (text[k] == u'-' || text[k] == u'+'))
            ++k;
        if (isDigit(k)) {
            for (i = k; isDigit(i); ++i) {
            }
        }
    }
    std::string ascii;
    ascii.reserve(size_t(i - start));
    for (qsizetype k = start; k < i; ++k)
        ascii.push_back(char(text[k].unicode()));
    // Out of range gives an infinity or zero; the integer conversions clamp.
    return strtod_l(ascii.c_str(), nullptr, cLocale());
}

std::int64_t truncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

QString intToText(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

} // namespace edgemark
