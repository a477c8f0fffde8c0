/*
 * Writes the request that voids a range of document numbers, in the order its elements must
 * appear. Problems do not stop the writing: each adds an alert to the writer's list and the text
 * is still completed. The caller therefore has to look at the return value, or at the alerts,
 * before using the text.
 */
#include "nfe/engine/inut_nfe.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/validation/tax_id_validation.h"
#include "nfe/engine/nfe_namespace.h"

using namespace pcnConversao;

namespace {

const QString kInvalido = QStringLiteral("Conteúdo inválido");

// At least `largura` digits, zero-filled on the left.
QString Zeros(int valor, int largura) { return FisUtil::TBStrZero(QString::number(valor), largura); }

} // namespace

bool TinutNFe::GerarXML()
{
    // The return value depends on this list being empty, so alerts of an earlier call must not
    // remain.
    Gerador.ListaDeAlertas.clear();

    const QString cnpj = FisValidador::LimparCNPJouCPF(CNPJ);
    // Padding the year to four digits and taking the last two makes both forms agree: 2021 gives
    // "21", and 21 becomes "0021" and also gives "21".
    ID = QStringLiteral("ID") + Zeros(cUF, 2) + Zeros(ano, 4).mid(2, 2) + cnpj + Zeros(modelo, 2) + Zeros(serie, 3) +
         Zeros(nNFIni, 9) + Zeros(nNFFin, 9);
    // The full length is 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43. An 11-digit CPF instead of the CNPJ,
    // for example, leaves 40 and raises the alert.
    if (ID.size() < 43)
        Gerador.wAlerta(QStringLiteral("DP04"), QStringLiteral("ID"), QStringLiteral("Identificador da TAG"),
                        QStringLiteral("ID de inutilização inválido"));

    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(QStringLiteral("inutNFe ") + NFeNamespaceAttr() + QStringLiteral(" versao=\"") + Versao + u'"',
                   QStringLiteral("DP01"));
    Gerador.wGrupo(QStringLiteral("infInut Id=\"") + ID + u'"', QStringLiteral("DP03"));
    Gerador.wCampo(tcStr, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1, QStringLiteral("INUTILIZAR"),
                   QStringLiteral("Descrição do serviço"));
    Gerador.wCampo(tcInt, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                   QStringLiteral("Código do UF (Unidade da Federação)"));
    if (!pcnAuxiliar::ValidarCodigoUF(cUF))
        Gerador.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), QStringLiteral("Código do UF (Unidade da Federação)"),
                        kInvalido);
    // Changes the member itself, so after the call the caller finds 21 where 2021 was set. A
    // second call leaves 21 alone and builds the same ID.
    if (ano > 2000)
        ano -= 2000;
    Gerador.wCampo(tcInt, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano, QStringLiteral("Ano"));
    Gerador.wCampo(tcStr, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj, QStringLiteral("CNPJ(MF)"));
    if (!pcnAuxiliar::ValidarCNPJ(cnpj))
        Gerador.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), kInvalido);
    Gerador.wCampo(tcInt, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo, QStringLiteral("Modelo"));
    Gerador.wCampo(tcInt, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie,
                   QStringLiteral("Série do Documento Fiscal"));
    Gerador.wCampo(tcInt, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni,
                   QStringLiteral("Numero inicial"));
    Gerador.wCampo(tcInt, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin,
                   QStringLiteral("Numero final"));
    // Equal numbers are accepted and void a single document.
    if (nNFFin < nNFIni)
        Gerador.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
                        QStringLiteral("O numero final não pode ser menor que o inicial"));
    // Line breaks become semicolons before the text is handed over with its limits of 15 and 255.
    Gerador.wCampo(tcStr, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1,
                   FisUtil::ChangeLineBreak(xJust, QStringLiteral(";")), QStringLiteral("Justificativa"));
    Gerador.wGrupo(QStringLiteral("/infInut"));

    // The signature goes after the closed infInut and inside inutNFe. It is built by a writer of
    // its own, which takes over the indentation setting so that both parts are laid out alike, and
    // its text is then inserted here.
    if (!signature.URI.isEmpty()) {
        signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        signature.GerarXML();
        Gerador.wTexto(signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/inutNFe"));

    return Gerador.ListaDeAlertas.isEmpty();
}
