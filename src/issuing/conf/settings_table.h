// The keys of the fiscal-document settings, in the order they are written:
// section, key, kind, default (nullptr: worked out from the program
// folder) and the control that holds the value. LerConfiguracao reads a
// section's keys into their controls and GravarConfiguracao writes them all.
//
//   for (const TChaveConf &c : ChavesConf()) ...   // Certificado/SSLLib first
#pragma once

#include "issuing/conf/value_controls.h"

#include <QString>

#include <span>
#include <variant>

class TMemIniFile;

enum class TTipoChave {
    Indice,    // a list's item index, as an integer
    Texto,
    Protegido, // a secret, written in its protected form
    Logico,    // 1 or 0
    Inteiro,   // a number field, as an integer
    Binario,   // the memo's lines as hexadecimal of their Windows-1252 bytes
    ItemTexto, // a list's item chosen by its text
};

struct TChaveConf {
    const char16_t *secao;
    const char16_t *chave;
    TTipoChave tipo;
    const char16_t *padrao;
    std::variant<TValueCombo TControlesConfFIS::*, TValueEdit TControlesConfFIS::*, TValueCheck TControlesConfFIS::*,
                 TValueSpin TControlesConfFIS::*, TValueMemo TControlesConfFIS::*>
        controle;
};

std::span<const TChaveConf> ChavesConf();

// Reads every key of the section into its control. Raises
// Protect::EProtectError naming the key when a protected value does not decrypt.
void LerSecaoConf(const TMemIniFile &ini, TControlesConfFIS &f, const QString &secao, const QString &pastaPrograma);
// Writes every key from its control, in the table's order.
void GravarChavesConf(TMemIniFile &ini, const TControlesConfFIS &f);
