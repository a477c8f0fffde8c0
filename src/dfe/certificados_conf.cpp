#include "dfe/certificados_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "fiscal/core/date_format.h"
#include "fiscal/util/str_crypt.h"

TCertificadosConf::TCertificadosConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("CertificadosConf"));
    SetSubComponent(true);
}

void TCertificadosConf::SetURLPFX(const QString &value)
{
    if (value == FURLPFX)
        return;
    FURLPFX = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetURLPFX(value);
}

void TCertificadosConf::SetArquivoPFX(const QString &value)
{
    if (value == FArquivoPFX)
        return;
    FArquivoPFX = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetArquivoPFX(value);
}

void TCertificadosConf::SetDadosPFX(const QByteArray &value)
{
    if (value == FDadosPFX)
        return;
    FDadosPFX = value;
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetDadosPFX(value);
}

void TCertificadosConf::SetNumeroSerie(const QString &value)
{
    QString s = value;
    s.remove(u' ');
    FNumeroSerie = s.toUpper().trimmed();
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetNumeroSerie(FNumeroSerie);
}

QByteArray TCertificadosConf::Senha() const
{
    return FisUtil::StrCrypt(FSenha, FK);
}

void TCertificadosConf::SetSenha(const QByteArray &value)
{
    if (!FK.isEmpty() && FisUtil::StrCrypt(value, FK) == FSenha)
        return;
    FK = FormatDateTime(QStringLiteral("hhnnsszzz"), Now()).toLatin1();
    FSenha = FisUtil::StrCrypt(value, FK);
    if (TDFeSSL *ssl = fpConfiguracoes.SSL())
        ssl->SetSenha(value);
}
