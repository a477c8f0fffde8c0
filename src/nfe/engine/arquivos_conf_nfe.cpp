/*
 * Each path method chooses a configured base folder and a literal name and leaves the composition
 * to the inherited GetPath. Only the event path is extended afterwards, with a level of its own.
 */
#include "nfe/engine/arquivos_conf_nfe.h"

#include "dfe/configuracoes.h"
#include "dfe/fis_dfe.h"

#include <QDir>

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes &AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

QString TArquivosConfNFe::GetPathNFe(TDateTime Data, const QString &CNPJ, const QString &IE, int Modelo)
{
    QString modelo;
    switch (Modelo) {
    case 0:
        modelo = fpConfiguracoes.DFe() ? fpConfiguracoes.DFe()->GetNomeModeloDFe() : QStringLiteral("NFe");
        break;
    case 55:
        modelo = QStringLiteral("NFe");
        break;
    case 65:
        modelo = QStringLiteral("NFCe");
        break;
    // Any other model leaves the text empty, so GetPath receives neither a literal nor a model
    // name.
    default:
        break;
    }
    return GetPath(PathNFe, modelo, CNPJ, IE, Data, modelo);
}

QString TArquivosConfNFe::GetPathInu(const QString &CNPJ, const QString &IE)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE);
}

QString TArquivosConfNFe::GetPathEvento(pcnConversao::TpcnTpEvento tipoEvento, const QString &CNPJ,
                                        const QString &IE, TDateTime Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data);
    if (AdicionarLiteral) {
        // The separator is added only when missing, so the event name neither fuses with the last
        // folder nor follows a double slash.
        if (!dir.endsWith(u'/'))
            dir += u'/';
        dir += pcnConversao::TpEventoToDescStr(tipoEvento);
    }
    // mkpath creates missing parents too and accepts a folder that already exists, so repeated
    // calls for the same event type do no harm.
    QDir().mkpath(dir);
    return dir;
}
