// TContextoEmissao: what the issuing service's roads work on, given to each
// road function (builder/build_road.h, send/roads.h) instead of a window:
// the data module with its NF-e component, the receipt component, the
// settings, the issuer and the main window's parameters, the mail component
// and the settings file; and what one step of a road leaves for the next:
// the built document's figures, why the last build failed, the protocol of
// the last NF-e authorised. TfrmConfFIS holds one over its own members; a
// test builds one without it.
//
//   TControlesConfFIS conf;   TDadosServico dados;   TFigurasDocumento figuras;
//   TFisMailSmtp mail(nullptr);
//   TContextoEmissao r(dm, dm.fisDanfe, conf, dados, mail, arquivoIni, figuras);
//   Emissao::fEnviaNFCE(r, codigo, false, QString(), 0, QString());   // r.dados.vChaveEnvidada
#pragma once

#include "issuing/conf/value_controls.h"
#include "issuing/issuing_service.h"

#include <QString>

#include <cstdint>
#include <utility>

class TdmConexao;
class TFisMailSmtp;
class TFisNFeDANFEFR;

// The figures of the last document built: NFCE_CAPA's and NFCE_PARAM's
// columns of the send.
struct TFigurasDocumento {
    QString modelo;        // "65"
    QString serie;         // decimal, no leading zeros
    uint32_t numero = 0;   // nNF
    int tpPgto = 0;        // 0 cash, 1 term
    double vBaseICMS = 0, vlrICMS = 0, vlrPIS = 0, vlrCPFINS = 0;
};

struct TContextoEmissao {
    TContextoEmissao(TdmConexao &dm_, TFisNFeDANFEFR &danfe_, TControlesConfFIS &conf_, TDadosServico &dados_,
                     TFisMailSmtp &mail_, QString arquivoIni_, TFigurasDocumento &figuras_)
        : dm(dm_), danfe(danfe_), conf(conf_), dados(dados_), mail(mail_), arquivoIni(std::move(arquivoIni_)),
          figuras(figuras_)
    {
    }

    TdmConexao &dm;
    TFisNFeDANFEFR &danfe;
    TControlesConfFIS &conf;
    TDadosServico &dados;          // the issuer, Principal, vChaveEnvidada
    TFisMailSmtp &mail;            // configured from conf at each send
    QString arquivoIni;            // the settings file (the NF-e batch number)
    TFigurasDocumento &figuras;

    // Why the last build failed, one cause a line; empty after a success.
    QString causaMontagem;
    // The authorisation protocol of the last NF-e sent; empty when it authorised none.
    QString protocoloNFe;
    // The sends again after a number found used, on the road now.
    int reenvios = 0;
};
