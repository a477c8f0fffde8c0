// Password forms of the users table. The stored form is PBKDF2-HMAC-SHA256
// with a random salt: "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64).
// The older form, kept readable for databases written by older
// workstations, is the lower-case hexadecimal MD5 of the first N bytes of
// the password's UTF-16LE text, N its number of characters (so it covers
// only the first half of the password).
//
//   QString s = HashPassword("SEGREDO", 600000);
//   VerifyPassword("SEGREDO", s).ok;               // true
//   LegacyMd5("123456") == LegacyMd5("123999");    // true: why it is replaced
#pragma once

#include <QString>

namespace UserControl {

// The salted form of the password, a new random salt each call.
QString HashPassword(const QString &password, int iterations);
// The older form (also the rule of the row keys, on the text run together).
QString LegacyMd5(const QString &text);
bool IsLegacyForm(const QString &stored);

struct TPasswordCheck {
    bool ok = false;
    bool legacy = false;   // matched the older form: to be stored again salted
};
// Checks a password against either stored form.
TPasswordCheck VerifyPassword(const QString &password, const QString &stored);

} // namespace UserControl
