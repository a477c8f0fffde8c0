/*
 * Keeps the issuer's state together with its numeric code, passes the proxy, time-out and CA
 * settings straight through to the object behind fpConfiguracoes.SSL(), and loads the services
 * table into Params. LerParams chooses the source and calls one of two loaders, or both in turn.
 * Each loader hands its raw bytes to Lines, which settles the encoding and the line ends.
 */
#include "dfe/webservices_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_resources.h"
#include "dfe/dfe_ssl.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/codes/states.h"

#include <QFile>

namespace {

// The lines of a text file: UTF-8 after a byte-order mark, else Windows-1252.
QStringList Lines(const QByteArray &bytes)
{
    static const QByteArray kBom("\xEF\xBB\xBF");
    const QString text =
        bytes.startsWith(kBom) ? QString::fromUtf8(bytes.mid(kBom.size())) : FromCp1252(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // Text that ends in a newline splits into a last empty piece: "a\r\nb\r\n" gives "a", "b" and
    // "". Dropping it leaves two lines, and turns empty input into an empty list, which LerParams
    // relies on.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TWebServicesConf::TWebServicesConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("WebServicesConf"));
    SetSubComponent(true);
}

void TWebServicesConf::SetUF(const QString &value)
{
    // The comparison is exact, case included. Code and abbreviation change together, so an unknown
    // value leaves the earlier pair as it was.
    for (int i = 0; i < 27; ++i) {
        if (value == pcnConversao::DFeUF[i]) {
            FUF = value;
            FUFCodigo = pcnConversao::DFeUFCodigo[i];
            return;
        }
    }
}

int TWebServicesConf::AmbienteCodigo() const
{
    return pcnConversao::TpAmbToStr(FAmbiente).toInt();
}

// The settings the facade holds, each a field of it.
#define VNF_CAMPO_DA_FACHADA(Tipo, Nome)                                                     \
    Tipo TWebServicesConf::Nome() const { return fpConfiguracoes.SSL().Nome; }              \
    void TWebServicesConf::Set##Nome(Tipo value) { fpConfiguracoes.SSL().Nome = value; }

VNF_CAMPO_DA_FACHADA(const QString &, ProxyHost)
VNF_CAMPO_DA_FACHADA(const QString &, ProxyPort)
VNF_CAMPO_DA_FACHADA(const QString &, ProxyUser)
VNF_CAMPO_DA_FACHADA(const QString &, ProxyPass)
VNF_CAMPO_DA_FACHADA(int, TimeOut)
VNF_CAMPO_DA_FACHADA(bool, TimeOutPorThread)
VNF_CAMPO_DA_FACHADA(TSSLType, SSLType)
VNF_CAMPO_DA_FACHADA(const QString &, ArquivoCA)

#undef VNF_CAMPO_DA_FACHADA

void TWebServicesConf::LerParams()
{
    const QString arquivo = fpConfiguracoes.Arquivos().IniServicos();
    Params.clear();
    if (!arquivo.isEmpty() && QFile::exists(arquivo))
        LerParamsIniServicos();
    // One test covers a file that is absent, cannot be opened or is empty, since each leaves
    // Params empty.
    if (Params.isEmpty())
        LerParamsInterno();
}

void TWebServicesConf::LerParamsIniServicos()
{
    QFile f(fpConfiguracoes.Arquivos().IniServicos());
    Params.clear();
    if (f.open(QIODevice::ReadOnly))
        Params = Lines(f.readAll());
}

void TWebServicesConf::LerParamsInterno()
{
    Params = Lines(LerRecursoInterno(ResourceName));
}
