#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <string_view>

namespace edgemark {

// The one text equality of the program. Arena writes `ScreenSetup` and `Screen` where we
// compare with "screensetup" and "screen", so ASCII letters compare without case;
// everything else must match exactly.
bool textEquals(QStringView a, QStringView b);
bool textEquals(std::string_view a, std::string_view b);
// The text with its ASCII letters in lower case: a key under which texts that are equal by
// textEquals are found alike.
QString asciiLowered(QString text);

// Splits at every occurrence of a separator of one or more characters, keeping empty pieces.
// An empty text gives no piece; a text without the separator gives itself.
QStringList splitText(const QString &text, const QString &separator);
// The same, where the separator's ASCII letters match in either case, like the text equality.
QStringList splitTextIgnoringCase(const QString &text, const QString &separator);

// Replaces every occurrence of `from` in `text` by `to`, scanning left to right.
QString replaceAll(const QString &text, const QString &from, const QString &to);

// The rewrite applied to a preset's text before it is parsed: every double quote followed by
// " name" becomes a double quote followed by " customname". So a `name` attribute that follows
// another attribute's closing double quote and one space is renamed; a first attribute is not.
QString nameAttributeRewrite(const QString &text);

// Reads a decimal number from the start of a text: optional blanks, optional sign, digits,
// optional fraction, optional exponent ("e" or "E", optional sign, at least one digit).
// Stops at the first other character; 0 when there is no number. Never fails and does not
// depend on the C locale. Beyond the range of a double it gives an infinity.
double textToNumber(QStringView text);

// Truncates toward zero into 64 bits, clamping what lies outside; NaN gives 0.
std::int64_t truncToInt64(double value);

// Decimal text of a whole number, with a minus sign when negative.
QString intToText(std::int64_t value);

} // namespace edgemark
