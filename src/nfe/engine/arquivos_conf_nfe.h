// TArquivosConfNFe: the folders of the NF-e component: where authorised and
// signed documents, voidings and events go, built by the framework's folder
// rules (CNPJ, IE, model, date and literal levels).
//
//   conf.Arquivos().PathNFe = "/dados/nfe";
//   conf.Arquivos().AdicionarLiteral = true;
//   conf.Arquivos().GetPathNFe(TDateTime(), cnpj, ie, 65);   // ".../NFCe"
//   conf.Arquivos().GetPathEvento(pcnConversao::teCancelamento, cnpj, ie);
//                                                          // ".../Evento/Cancelamento"
#pragma once

#include "dfe/arquivos_conf.h"
#include "fiscal/codes/codes_event.h"
#include "fiscal/core/date_time.h"

#include <QString>

class TArquivosConfNFe : public TArquivosConf {
public:
    explicit TArquivosConfNFe(TConfiguracoes &AConfiguracoes);

    // The folder date is the document's issue date instead of today.
    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    // Authorised documents are written only with a processed answer code.
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // Modelo 55 "NFe", 65 "NFCe", 0 the component's model ("NFe" without a
    // component); the model text is both literal and model level. Data 0 is now.
    QString GetPathNFe(TDateTime Data = TDateTime(), const QString &CNPJ = QString(), const QString &IE = QString(),
                       int Modelo = 0);
    QString GetPathInu(const QString &CNPJ = QString(), const QString &IE = QString());
    // With AdicionarLiteral a further level named after the event type; the
    // folder is created.
    QString GetPathEvento(pcnConversao::TpcnTpEvento tipoEvento, const QString &CNPJ = QString(),
                          const QString &IE = QString(), TDateTime Data = TDateTime());
};
