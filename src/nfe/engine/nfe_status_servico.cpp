/*
 * Asks the authority whether its service is running and keeps the answer's times and remarks. The
 * Definir methods choose the service and build the request from the configuration, and
 * TratarResposta reads the answer into the fields that the log prints. It can also change shared
 * state: the average response time may become the wait that TNFeRetRecepcao makes before its first
 * receipt query.
 */
#include "nfe/engine/nfe_status_servico.h"

#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/cons_stat_serv.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/ret_cons_stat_serv.h"

#include <cmath>

using namespace pcnConversao;

namespace {

// Whole minutes between two date-times, either way round.
long long MinutosEntre(TDateTime a, TDateTime b)
{
    // Date-times count in days, hence 1440 minutes. The small addition keeps an exact 51 minutes
    // from being floored to 50 by rounding error; 51.5 gives 51.
    return static_cast<long long>(std::floor(std::fabs(a.Value - b.Value) * 1440.0 + 1e-9));
}

} // namespace

TNFeStatusServico::TNFeStatusServico(TFisNFe &AOwner) : TNFeWebService(AOwner)
{
    TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    FTMed = 0;
    FdhRetorno = TDateTime();
    FxObs.clear();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF >= ve400) {
        ServicoPadrao(QStringLiteral("NFeStatusServico4"), QStringLiteral("nfeStatusServicoNF"));
        return;
    }
    // This one combination uses the service without the "2" and an action ending in the method
    // name. For other requests below 4.00 the action equals the service address.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310 &&
        geral.FormaEmissao() == teNormal) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeStatusServico");
        FPSoapAction = FPServico + QStringLiteral("/NfeStatusServicoNF");
    } else {
        FPServico = GetUrlWsd() + QStringLiteral("NfeStatusServico2");
        FPSoapAction = FPServico;
    }
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ consulta(FPVersaoServico, NFeNamespaceAttr(), QString(), true);
    consulta.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    consulta.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    AjustarOpcoes(consulta.Gerador.Opcoes);
    consulta.GerarXML();
    FPDadosMsg = consulta.Gerador.ArquivoFormatoXML;
}

void TNFeStatusServico::DefinirDadosIntegrador() {}

bool TNFeStatusServico::TratarResposta()
{
    FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeStatusServicoNF2Result"),
                                         QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")},
                                        FPRetornoWS);
    VerificarSemResposta();

    // Braces are needed: with parentheses this would declare a function.
    TRetConsStatServ retorno{QString()};
    retorno.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
    retorno.LerXml();

    FPRetorno = retorno;
    // Moves the receipt time back one hour (60 of 1440 minutes) when this host's clock differs
    // from the local one by 51 minutes or more and the state is not on daylight saving time: 15:00
    // read at 14:00 becomes 14:00. An empty HostSVRS is ruled out first, because every text
    // contains the empty string. Only the copy in FPRetorno changes.
    if (!HostSVRS.isEmpty() && FPURL.contains(HostSVRS, Qt::CaseInsensitive) &&
        MinutosEntre(retorno.dhRecbto, Now()) >= 51 && !IsHorarioDeVerao(CUFtoUF(retorno.cUF), retorno.dhRecbto))
        FPRetorno.dhRecbto = TDateTime(retorno.dhRecbto.Value - 60.0 / 1440.0);

    FTMed = retorno.tMed;
    FdhRetorno = retorno.dhRetorno;
    FxObs = retorno.xObs;
    FPMsg = FPRetorno.xMotivo + QStringLiteral("\r\n") + FxObs;

    // Seconds become milliseconds, so 2 gives 2000. Negative values are raised to zero before the
    // cast, which would otherwise wrap to a huge wait; zero makes the receipt query skip its first
    // wait.
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesNFe.WebServices().AguardarConsultaRet = static_cast<uint32_t>(FTMed > 0 ? FTMed : 0) * 1000;

    // Only 107 counts as success; any other code returns false, with its reason left in FPMsg.
    return FPRetorno.cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog()
{
    const TRetCabecalho &r = FPRetorno;
    return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
           LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb), false) +
           LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
           LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat), false) +
           LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo, false) +
           LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF), false) +
           LinhaLog(QStringLiteral("Recebimento: "), DataHoraLog(r.dhRecbto), false) +
           LinhaLog(QStringLiteral("Tempo Médio: "), QString::number(FTMed), false) +
           LinhaLog(QStringLiteral("Retorno: "), DataHoraLog(FdhRetorno), false) +
           LinhaLog(QStringLiteral("Observação: "), FxObs, false);
}

QString TNFeStatusServico::GerarMsgErro(const std::exception &)
{
    // The exception's own text is not used: every failure gives this same message.
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

QString TNFeStatusServico::GerarPrefixoArquivo()
{
    // This query has no batch or receipt number to name its files by.
    return PrefixoHorario();
}
