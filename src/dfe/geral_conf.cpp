/*
 * Keeps the combined library choice and the three separate back-end choices in step. The back-ends
 * live in the SSL facade, and a table of known combinations translates both ways: SetSSLLib writes
 * a row into the facade, and AtualizarSSLLib finds the row that matches it. Only the combined
 * value is stored here.
 */
#include "dfe/geral_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "fiscal/core/scope_guard.h"

namespace {

const QString kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

// One combined choice with the three back-ends it stands for.
struct LibRow {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xmlSign;
};
// In the order the current choices are matched against.
constexpr LibRow kLibs[] = {
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libNone, cryNone, httpNone, xsNone},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

} // namespace

TGeralConf::TGeralConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("GeralConf"));
    SetSubComponent(true);
    FFormatoAlerta = kFormatoAlertaPadrao;
}

void TGeralConf::SetSSLLib(TSSLLib value)
{
    // Clears the flag on every way out, exceptions included; left set, it would stop all later
    // recomputing.
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    };
    for (const LibRow &row : kLibs) {
        if (row.lib != value)
            continue;
        {
            // Must be declared before the guard. Destruction runs in reverse, so on an exception
            // the flag is cleared first and the recomputing then takes effect.
            TScopeFail atualizar([this] { AtualizarSSLLib(); });  // what was set so far
            Guard g(FSetandoSSLLib);
            SetSSLCryptLib(row.crypt);
            SetSSLHttpLib(row.http);
            SetSSLXmlSignLib(row.xmlSign);
        }
        break;
    }
    // Also reached by libCustom, which has no row and leaves the back-ends alone. An exception
    // above skips it.
    FSSLLib = value;
}

template <class T>
void TGeralConf::Escolher(void (TDFeSSL::*setter)(T), T value)
{
    (fpConfiguracoes.SSL().*setter)(value);
    // Not reached when the facade raises, so SSLLib keeps its value.
    AtualizarSSLLib();
}

TSSLCryptLib TGeralConf::SSLCryptLib() const { return fpConfiguracoes.SSL().SSLCryptLib(); }
TSSLHttpLib TGeralConf::SSLHttpLib() const { return fpConfiguracoes.SSL().SSLHttpLib(); }
TSSLXmlSignLib TGeralConf::SSLXmlSignLib() const { return fpConfiguracoes.SSL().SSLXmlSignLib(); }
void TGeralConf::SetSSLCryptLib(TSSLCryptLib value) { Escolher(&TDFeSSL::SetSSLCryptLib, value); }
void TGeralConf::SetSSLHttpLib(TSSLHttpLib value) { Escolher(&TDFeSSL::SetSSLHttpLib, value); }
void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value) { Escolher(&TDFeSSL::SetSSLXmlSignLib, value); }

void TGeralConf::AtualizarSSLLib()
{
    // While a row is being applied the back-ends are a mix of old and new, so matching waits.
    if (FSetandoSSLLib)
        return;
    const TDFeSSL &ssl = fpConfiguracoes.SSL();
    for (const LibRow &row : kLibs) {
        if (row.crypt == ssl.SSLCryptLib() && row.http == ssl.SSLHttpLib() && row.xmlSign == ssl.SSLXmlSignLib()) {
            FSSLLib = row.lib;
            return;
        }
    }
    // For example, libOpenSSL followed by httpWinHttp matches no row, since cryOpenSSL is paired
    // only with httpOpenSSL.
    FSSLLib = libCustom;
}

int TGeralConf::FormaEmissaoCodigo() const
{
    return pcnConversao::TpEmisToStr(FFormaEmissao).toInt();
}

QString TGeralConf::FormatoAlerta() const
{
    static const char16_t *const kMarcas[] = {u"%TAGNIVEL%", u"%TAG%", u"%ID%", u"%MSG%", u"%DESCRICAO%"};
    // One known mark is enough: "%MSG%" is returned as stored, while "Aviso" gives way to the
    // default.
    if (!FFormatoAlerta.isEmpty())
        for (const char16_t *m : kMarcas)
            if (FFormatoAlerta.contains(QStringView(m)))
                return FFormatoAlerta;
    return kFormatoAlertaPadrao;
}
