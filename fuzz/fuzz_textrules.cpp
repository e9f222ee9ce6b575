// The text rules with property checks. The first byte chooses the rule, the rest is its text:
// 0 number, 1 split, 2 point list, 3 name attribute rewrite.

#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "platform/TextRules.h"
#include "slices/OutlineRules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace edgemark;
using namespace edgemark::fuzz;

namespace {

// Texts made only of sign, digits, point, exponent letters, blanks and a few other characters:
// here the C library's own reading (the process keeps the C locale) is the reference. Letters
// that would start "inf", "nan" or a hexadecimal number are left out, as the rule has none.
bool referenceApplies(const QByteArray &text)
{
    static const char allowed[] = "0123456789+-.eE \t/:,;p";
    for (const char c : text) {
        if (c == '\0' || !std::strchr(allowed, c))
            return false;
    }
    return true;
}

void checkNumber(const QString &text)
{
    const double value = textToNumber(text);
    FUZZ_CHECK(!std::isnan(value));
    (void)truncToInt64(value);
    const QByteArray latin = text.toLatin1();
    if (text.size() == latin.size() && referenceApplies(latin)) {
        const double reference = std::strtod(latin.constData(), nullptr);
        FUZZ_CHECK(value == reference);
    }
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

void checkSplit(const QString &input)
{
    const qsizetype separatorSize = input.isEmpty() ? 0 : 1 + input.at(0).unicode() % 3;
    const QString separator = input.mid(1, separatorSize);
    const QString text = input.mid(1 + separatorSize);
    if (separator.isEmpty())
        return;
    const QStringList pieces = splitText(text, separator);
    if (text.isEmpty()) {
        FUZZ_CHECK(pieces.isEmpty());
        return;
    }
    FUZZ_CHECK(pieces.join(separator) == text);
    for (const QString &piece : pieces)
        FUZZ_CHECK(!piece.contains(separator));

    // Ignoring case finds the same places as a split of both texts in lower case.
    const QStringList ignoring = splitTextIgnoringCase(text, separator);
    const QStringList lowered = splitText(asciiLower(text), asciiLower(separator));
    FUZZ_CHECK(ignoring.size() == lowered.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < ignoring.size(); ++i) {
        FUZZ_CHECK(ignoring.at(i).size() == lowered.at(i).size());
        FUZZ_CHECK(ignoring.at(i) == text.mid(at, ignoring.at(i).size()));
        at += ignoring.at(i).size() + separator.size();
    }
}

void checkPointList(const QString &text)
{
    const std::int64_t half = text.size() % 7;
    // Any text: a list without its final "/" may fail, but only with the program's own error.
    try {
        DrawnExtent extent;
        (void)buildSlicePolygon(text, half, 1920, 1080, extent);
    } catch (const EdgemarkError &) {
    }

    // A list as the loader writes it, from coordinate texts without ":" or "/": one vertex a
    // point, each its coordinates read by the number rule, less the half line width.
    const QStringList fields = QString(text).replace(QLatin1Char(':'), QLatin1Char(' '))
                                   .replace(QLatin1Char('/'), QLatin1Char(' '))
                                   .split(QLatin1Char(';'));
    QString list;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        list += pointListEntry(fields.at(i), fields.at(i + 1));
    DrawnExtent extent;
    const SlicePolygon polygon = buildSlicePolygon(list, half, 1920, 1080, extent);
    FUZZ_CHECK(polygon.vertices.size() == fields.size() / 2);
    for (qsizetype i = 0; i < polygon.vertices.size(); ++i) {
        FUZZ_CHECK(polygon.vertices.at(i).x() == textToNumber(fields.at(2 * i)) - double(half));
        FUZZ_CHECK(polygon.vertices.at(i).y() == textToNumber(fields.at(2 * i + 1)) - double(half));
    }
}

void checkRewrite(const QString &text)
{
    static const QString search = QStringLiteral("\" name");
    const QString rewritten = nameAttributeRewrite(text);
    FUZZ_CHECK(!rewritten.contains(search));
    FUZZ_CHECK(nameAttributeRewrite(rewritten) == rewritten);
    FUZZ_CHECK(rewritten.size() == text.size() + 6 * text.count(search));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        checkNumber(text);
        break;
    case 1:
        checkSplit(text);
        break;
    case 2:
        checkPointList(text);
        break;
    default:
        checkRewrite(text);
        break;
    }
    return 0;
}
