#include "dfe/geral_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "fiscal/core/scope_guard.h"

namespace {

const QString kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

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
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    };
    for (const LibRow &row : kLibs) {
        if (row.lib != value)
            continue;
        {
            TScopeFail atualizar([this] { AtualizarSSLLib(); });  // what was set so far
            Guard g(FSetandoSSLLib);
            SetSSLCryptLib(row.crypt);
            SetSSLHttpLib(row.http);
            SetSSLXmlSignLib(row.xmlSign);
        }
        break;
    }
    FSSLLib = value;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib value)
{
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetSSLCryptLib(value);
    FSSLCryptLib = value;
    AtualizarSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib value)
{
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetSSLHttpLib(value);
    FSSLHttpLib = value;
    AtualizarSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetSSLXmlSignLib(value);
    FSSLXmlSignLib = value;
    AtualizarSSLLib();
}

void TGeralConf::AtualizarSSLLib()
{
    if (FSetandoSSLLib)
        return;
    for (const LibRow &row : kLibs) {
        if (row.crypt == FSSLCryptLib && row.http == FSSLHttpLib && row.xmlSign == FSSLXmlSignLib) {
            FSSLLib = row.lib;
            return;
        }
    }
    FSSLLib = libCustom;
}

int TGeralConf::FormaEmissaoCodigo() const
{
    return pcnConversao::TpEmisToStr(FFormaEmissao).toInt();
}

QString TGeralConf::FormatoAlerta() const
{
    static const char16_t *const kMarcas[] = {u"%TAGNIVEL%", u"%TAG%", u"%ID%", u"%MSG%", u"%DESCRICAO%"};
    if (!FFormatoAlerta.isEmpty())
        for (const char16_t *m : kMarcas)
            if (FFormatoAlerta.contains(QStringView(m)))
                return FFormatoAlerta;
    return kFormatoAlertaPadrao;
}
