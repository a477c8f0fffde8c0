/*
 * Stores and reads the automatic login as two values of one INI section. The user name passes
 * through a reversible character shift, the password through Protect, and LerLoginAuto undoes each
 * with the same key or name that GravarLoginAuto used.
 */
#include "app/login/login_file.h"

#include "fiscal/core/ini_file.h"
#include "platform/protect/protected_value.h"

namespace {

const QString kSecao = QStringLiteral("LOGIN");
const QString kUser = QStringLiteral("USER");
const QString kPass = QStringLiteral("PASS");

QString Shift(const QString &text, int by)
{
    if (text.trimmed().isEmpty() || by == 0)
        return text;
    QString out;
    out.reserve(text.size());
    // With key 3, "A" (65) becomes "D" (68). A code outside 32 to 254 counts as 255 first, so
    // U+20AC is written as 258 and comes back as 252.
    for (QChar c : text)
        out.append(QChar(char16_t(fAsciiToInt(c) + by)));
    return out;
}

} // namespace

int fAsciiToInt(QChar c)
{
    const int code = c.unicode();
    return code >= 32 && code <= 254 ? code : 255;
}

QString fCriptografa(const QString &text, int key) { return Shift(text, key); }

QString fDesCriptografa(const QString &text, int key) { return Shift(text, -key); }

void GravarLoginAuto(const QString &fileName, const QString &user, const QString &pass)
{
    TMemIniFile ini(fileName);
    ini.SetUtf8(true);
    ini.SetOwnerOnly(true);
    ini.WriteString(kSecao, kUser, fCriptografa(user, kChaveLogin));
    ini.WriteString(kSecao, kPass, pass.isEmpty() ? QString() : Protect::ProtectValue(pass, kPass));
    ini.UpdateFile();
}

TLoginAuto LerLoginAuto(const QString &fileName)
{
    const TMemIniFile ini(fileName);
    TLoginAuto l;
    l.User = fDesCriptografa(ini.ReadString(kSecao, kUser, QString()), kChaveLogin);
    const QString pass = ini.ReadString(kSecao, kPass, QString());
    // The stored form decides the way back: a value without the protection mark is taken as
    // shifted text.
    l.Pass = Protect::IsProtected(pass) ? Protect::UnprotectValue(pass, kPass)
                                        : fDesCriptografa(pass, kChaveLogin);
    return l;
}
