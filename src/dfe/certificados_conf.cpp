/*
 * Keeps the certificate sources as they were given and hands them to the security facade. The
 * password takes a shorter path: it is read from and written to the facade without a copy here.
 */
#include "dfe/certificados_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"

TCertificadosConf::TCertificadosConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("CertificadosConf"));
    SetSubComponent(true);
}

template <class T, class Setter>
void TCertificadosConf::Repassar(T &campo, const T &value, Setter setter)
{
    // Compared with the group's own copy, not with the facade's value.
    if (value == campo)
        return;
    // `setter` is a pointer to a TDFeSSL member function, so one body serves the address, the file
    // and the bytes.
    campo = value;
    (fpConfiguracoes.SSL().*setter)(campo);
}

void TCertificadosConf::SetURLPFX(const QString &value)
{
    Repassar(FURLPFX, value, &TDFeSSL::SetURLPFX);
}

void TCertificadosConf::SetArquivoPFX(const QString &value)
{
    Repassar(FArquivoPFX, value, &TDFeSSL::SetArquivoPFX);
}

void TCertificadosConf::SetDadosPFX(const QByteArray &value)
{
    Repassar(FDadosPFX, value, &TDFeSSL::SetDadosPFX);
}

void TCertificadosConf::SetNumeroSerie(const QString &value)
{
    // Passed on also when unchanged here: the facade may hold another source.
    FNumeroSerie = NumeroSerieSemBrancos(value);
    fpConfiguracoes.SSL().SetNumeroSerie(FNumeroSerie);
}

QByteArray TCertificadosConf::Senha() const
{
    return fpConfiguracoes.SSL().Senha();
}

void TCertificadosConf::SetSenha(const QByteArray &value)
{
    fpConfiguracoes.SSL().SetSenha(value);
}
