#include "platform/TextRules.h"

#include <cmath>
#include <limits>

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
} // namespace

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
    // By hand rather than strtod: strtod follows the C locale, and "1920.9" must not read
    // as 1920 on a machine set to a decimal comma.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double whole = 0.0;
    bool any = false;
    for (; isDigit(i); ++i) {
        whole = whole * 10.0 + double(text[i].unicode() - u'0');
        any = true;
    }
    double fraction = 0.0;
    if (i < n && text[i] == u'.' && isDigit(i + 1)) {
        // The fraction's digits as one integer, scaled once, keeps Arena's long decimals
        // such as 1920.000244140625 exact.
        double scale = 1.0;
        for (++i; isDigit(i); ++i) {
            if (scale < 1e300) {
                fraction = fraction * 10.0 + double(text[i].unicode() - u'0');
                scale *= 10.0;
            }
        }
        fraction /= scale;
        any = true;
    }
    if (!any)
        return 0.0;
    const double value = whole + fraction;
    return negative ? -value : value;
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
