// Test support: the issuing service as the NF-e windows see it. The status
// service's answer is set by the test (none: out of reach); every call is
// logged.
//
//   ServicoNFeFalso servico;
//   servico.motivo = std::nullopt;       // the authority out of reach
//   frm->servicoNFe = &servico;
//   EXPECT_EQ(servico.envios, (std::vector<std::pair<int, bool>>{{42, true}}));
#pragma once

#include "issuing/nfe_entry/nfe_service.h"

#include <QStringList>

#include <utility>
#include <vector>

class ServicoNFeFalso : public TServicoNFe {
public:
    std::optional<QString> motivo = QStringLiteral("Servico em Operacao");
    bool sucesso = true;
    QString protocolo = QStringLiteral("135250000000042");   // of each send that succeeds
    QStringList chamadas;
    std::vector<pcnConversao::TpcnTipoEmissao> formas;
    std::vector<std::pair<int, bool>> envios;   // note, in contingency

    std::optional<QString> MotivoStatusServico() override { return motivo; }
    void FormaEmissao(pcnConversao::TpcnTipoEmissao forma) override { formas.push_back(forma); }
    bool fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) override
    {
        envios.emplace_back(nNota, contigencia);
        chamadas << QStringLiteral("envia %1 %2%3").arg(nNota).arg(contigencia ? "contingencia" : "normal")
                        .arg(xml.isEmpty() && nrNota == 0 && chaveNFe.isEmpty() ? "" : " reenvio");
        return sucesso;
    }
    int NumeroEnviado() const override { return envios.empty() ? 0 : envios.back().first; }
    QString ProtocoloEnviado() const override
    {
        return sucesso && !envios.empty() && !envios.back().second ? protocolo : QString();
    }
    bool fConsultaNFe(int nNota) override { return Chamada("consulta", nNota); }
    bool fImprimeDandeNFe(int nNota) override { return Chamada("imprime", nNota); }
    bool fCancelaNFe(int nNota) override { return Chamada("cancela", nNota); }
    bool fEnviaEmailNFe(int nNota) override { return Chamada("email", nNota); }

private:
    bool Chamada(const char *o, int n)
    {
        chamadas << QStringLiteral("%1 %2").arg(QLatin1String(o)).arg(n);
        return true;
    }
};
