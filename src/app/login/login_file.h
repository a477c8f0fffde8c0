// The automatic-login file VNLogin.INI of the program folder: section LOGIN,
// USER in the character-shift form, PASS protected (a character-shift value
// of an older file is still read). Missing keys read as empty.
//
//   GravarLoginAuto(ProgramFile("VNLogin.INI"), " CAIXA ", "1234");
//   TLoginAuto l = LerLoginAuto(ProgramFile("VNLogin.INI"));  // {" CAIXA ", "1234"}
#pragma once

#include <QString>

// The shift of the character-shift form, one value for every writer and
// reader. Small enough that no typed character shifts onto a code the
// settings files trim at a value's ends (U+0085, U+00A0).
inline constexpr int kChaveLogin = 3;

// The character's code when it lies from 32 to 254, otherwise 255.
int fAsciiToInt(QChar c);
// Every character shifted up by the key; the text unchanged when its
// trimmed form is empty or the key is 0.
QString fCriptografa(const QString &text, int key);
// The same, shifted down.
QString fDesCriptografa(const QString &text, int key);

struct TLoginAuto {
    QString User;
    QString Pass;
};

// Writes USER and PASS (protected) at once; the file is UTF-8, so every
// shifted character is kept, and readable by its owner only. Raises
// std::runtime_error when it cannot be written, Protect::EProtectError when
// the installation key cannot be read.
void GravarLoginAuto(const QString &fileName, const QString &user, const QString &pass);
// Reads the pair back. Raises Protect::EProtectError naming PASS when the
// stored password does not decrypt.
TLoginAuto LerLoginAuto(const QString &fileName);
