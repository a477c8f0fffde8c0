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

void TWebServicesConf::SetProxyHost(const QString &value)
{
    if (value == FProxyHost)
        return;
    FProxyHost = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->ProxyHost = value;
}

void TWebServicesConf::SetProxyPort(const QString &value)
{
    if (value == FProxyPort)
        return;
    FProxyPort = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->ProxyPort = value;
}

void TWebServicesConf::SetProxyUser(const QString &value)
{
    if (value == FProxyUser)
        return;
    FProxyUser = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->ProxyUser = value;
}

void TWebServicesConf::SetProxyPass(const QString &value)
{
    if (value == FProxyPass)
        return;
    FProxyPass = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->ProxyPass = value;
}

void TWebServicesConf::SetTimeOut(int value)
{
    if (value == FTimeOut)
        return;
    FTimeOut = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->TimeOut = value;
}

void TWebServicesConf::SetTimeOutPorThread(bool value)
{
    if (value == FTimeOutPorThread)
        return;
    FTimeOutPorThread = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->TimeOutPorThread = value;
}

void TWebServicesConf::SetSSLType(TSSLType value)
{
    if (value == FSSLType)
        return;
    FSSLType = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SSLType = value;
}

void TWebServicesConf::SetArquivoCA(const QString &value)
{
    if (value == FArquivoCA)
        return;
    FArquivoCA = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->ArquivoCA = value;
}

void TWebServicesConf::LerParams()
{
    const QString arquivo = fpConfiguracoes.Arquivos().IniServicos();
    Params.clear();
    if (!arquivo.isEmpty() && QFile::exists(arquivo))
        LerParamsIniServicos();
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
