/*
 * Moves the parameters between the settings file and TParametrosIni, driven by one table of keys.
 * Reading and writing both walk that table and reach the struct through member pointers, so a new
 * key needs a row and its member, not new code in either loop.
 */
#include "app/parameters/parameter_keys.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"

const std::vector<TChaveParametro> &ChavesParametros()
{
    using T = TfrmParametros;
    using V = TParametrosIni;
    // Row order is the write order. Each row sets either the text pair or the Boolean pair of
    // pointers and leaves the other null; the loops below follow whichever is set.
    static const std::vector<TChaveParametro> chaves{
        {"PARAM_ATUFB", "Automatica", TChaveParametro::Logico, "1", nullptr, &T::chAtuAutFB, nullptr, &V::Automatica},
        {"PARAM_ATUFB", "SeqAtu", TChaveParametro::Inteiro, "0", &T::edSeqAtuFB, nullptr, &V::SeqAtu, nullptr},
        {"PARAM_IMPRES", "IMPRESSORA", TChaveParametro::Texto, "", &T::edCamImpressora, nullptr, &V::IMPRESSORA, nullptr},
        {"PARAM_CONEXBD", "camDBF", TChaveParametro::Texto, "", &T::edCamDBF, nullptr, &V::camDBF, nullptr},
        {"PARAM_CONEXBD", "camFDB", TChaveParametro::Texto, "C:\\vn\\ESTOQUE\\nfce\\BD\\NFCE.FDB", &T::edCamFDB, nullptr,
         &V::camFDB, nullptr},
        {"PARAM_CONEXBD", "HostFDB", TChaveParametro::Texto, "LOCALHOST", &T::edHostFDB, nullptr, &V::HostFDB, nullptr},
        {"PARAM_CONEXBD", "SERVIDOR", TChaveParametro::Logico, "0", nullptr, &T::chServidor, nullptr, &V::SERVIDOR},
    };
    return chaves;
}

TParametrosIni LerParametrosIni(const TMemIniFile &ini)
{
    TParametrosIni p;
    for (const TChaveParametro &k : ChavesParametros()) {
        // An absent Automatica reads as true from its "1", although the struct starts it as false.
        if (k.logico)
            p.*k.logico = ini.ReadBool(k.secao, k.chave, k.padrao == u"1");
        else if (k.tipo == TChaveParametro::Inteiro)
            p.*k.texto = QString::number(ini.ReadInteger(k.secao, k.chave, k.padrao.toInt()));
        else
            p.*k.texto = ini.ReadString(k.secao, k.chave, k.padrao);
    }
    return p;
}

// If SeqAtu holds "abc", Automatica has already been passed to ini when StrToInt raises, and
// IMPRESSORA and the keys after it are not.
void GravarParametrosIni(TIniFile &ini, const TParametrosIni &p)
{
    for (const TChaveParametro &k : ChavesParametros()) {
        if (k.logico)
            ini.WriteBool(k.secao, k.chave, p.*k.logico);
        else if (k.tipo == TChaveParametro::Inteiro)
            ini.WriteInteger(k.secao, k.chave, StrToInt(p.*k.texto));
        else
            ini.WriteString(k.secao, k.chave, p.*k.texto);
    }
}
