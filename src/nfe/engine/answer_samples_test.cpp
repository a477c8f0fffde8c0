// The authority's sample answers (real ones in SOAP 1.2, simulated ones in
// SOAP 1.1, with and without envelope prefixes), taken out of the envelope
// and decoded as the web services do, read by the reader of their message
// into the fields: one table of file, field and value.
#include "nfe/engine/ret_cons_reci_nfe.h"
#include "nfe/engine/ret_cons_sit_nfe.h"
#include "nfe/engine/ret_cons_stat_serv.h"
#include "nfe/engine/ret_env_nfe.h"
#include "nfe/engine/ret_evento_nfe.h"
#include "nfe/engine/ret_inut_nfe.h"

#include "fiscal/util/pcn_auxiliar.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/time_zone.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <map>

using namespace pcnConversao;
using namespace EngineTest;

namespace {

using Campos = std::map<QString, QString>;

// A zero date becomes an empty text rather than a formatted one, so a row with an empty valor
// states that no date was read, as the dhRetorno row does for the status answer in operation.
QString Dh(TDateTime d) { return d.IsZero() ? QString() : pcnAuxiliar::DateTimeTodh(d); }
// Takes 64 bits because idLote needs them: 20211101182251 is far above the 32-bit limit of
// 2147483647.
QString N(int64_t n) { return QString::number(n); }
// The start tag of a kept element.
QString Abertura(const QString &elemento) { return elemento.left(elemento.indexOf(u'>') + 1); }

// The message's reader chosen by the answer's element; every field the
// readers fill, by name.
Campos Ler(const QString &texto, QString &leitor)
{
    // Stays empty when no branch matches. The caller then finds no LerXml entry equal to true and
    // stops with the file's name.
    Campos c;
    // The searched text has the opening bracket but no closing one, so it finds the element with
    // or without attributes and skips its end tag. None of the six names tested is the start of
    // another, so the order of the branches matters only for a text holding two of them. An
    // element name with a prefix would not match.
    if (texto.contains(u"<retConsStatServ"_qs)) {
        // Used in failure messages only; it takes no part in the comparison.
        leitor = u"TRetConsStatServ"_qs;
        // An empty suffix makes the reader look for plain retConsStatServ. The braces keep the
        // line from being taken for a function declaration.
        TRetConsStatServ r{QString()};
        // The text must be in place before the read is called; the other branches keep the same
        // order.
        r.Leitor.Arquivo = texto;
        const bool ok = r.LerXml();
        // The fields are copied whatever the result was; the caller looks at LerXml before it
        // compares any of them.
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao}, {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)},
             {u"verAplic"_qs, r.verAplic}, {u"cStat"_qs, N(r.cStat)}, {u"xMotivo"_qs, r.xMotivo},
             {u"cUF"_qs, N(r.cUF)}, {u"dhRecbto"_qs, Dh(r.dhRecbto)}, {u"tMed"_qs, N(r.tMed)},
             {u"dhRetorno"_qs, Dh(r.dhRetorno)}, {u"xObs"_qs, r.xObs}};
    } else if (texto.contains(u"<retConsSitNFe"_qs)) {
        leitor = u"TRetConsSitNFe"_qs;
        TRetConsSitNFe r;
        r.Leitor.Arquivo = texto;
        const bool ok = r.LerXml();
        // Dotted keys keep nested values apart from the root's: for the cancelled sample cStat is
        // 101 while retCancNFe.cStat is 103. XMLprotNFe.starts holds just the start tag, which
        // shows the element and its version without a whole protocol in the table. With no
        // protocol kept, indexOf gives -1, left(0) gives an empty text, and the cancelled sample's
        // row expects exactly that.
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao},
             {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)}, {u"verAplic"_qs, r.verAplic}, {u"cStat"_qs, N(r.cStat)},
             {u"xMotivo"_qs, r.xMotivo}, {u"cUF"_qs, N(r.cUF)}, {u"dhRecbto"_qs, Dh(r.dhRecbto)},
             {u"chNfe"_qs, r.chNfe}, {u"nRec"_qs, r.nRec}, {u"protNFe.tpAmb"_qs, TpAmbToStr(r.protNFe.tpAmb)},
             {u"protNFe.verAplic"_qs, r.protNFe.verAplic}, {u"protNFe.chNFe"_qs, r.protNFe.chNFe},
             {u"protNFe.dhRecbto"_qs, Dh(r.protNFe.dhRecbto)}, {u"protNFe.nProt"_qs, r.protNFe.nProt},
             {u"protNFe.digVal"_qs, r.protNFe.digVal}, {u"protNFe.cStat"_qs, N(r.protNFe.cStat)},
             {u"protNFe.xMotivo"_qs, r.protNFe.xMotivo}, {u"XMLprotNFe.starts"_qs, Abertura(r.XMLprotNFe)},
             {u"retCancNFe.cStat"_qs, N(r.retCancNFe.cStat)}, {u"retCancNFe.chNFE"_qs, r.retCancNFe.chNFE},
             {u"retCancNFe.nProt"_qs, r.retCancNFe.nProt}, {u"retCancNFe.cUF"_qs, N(r.retCancNFe.cUF)},
             {u"retCancNFe.verAplic"_qs, r.retCancNFe.verAplic},
             {u"retCancNFe.dhRecbto"_qs, Dh(r.retCancNFe.dhRecbto)},
             {u"procEventoNFe.Count"_qs, N(r.procEventoNFe.Count())}};
    } else if (texto.contains(u"<retEnviNFe"_qs)) {
        leitor = u"TretEnvNFe"_qs;
        TretEnvNFe r;
        r.Leitor.Arquivo = texto;
        const bool ok = r.LerXml();
        // The number and the date of infRec are entered separately because one can come without
        // the other: the authorised sample expects an empty infRec.nRec beside the date
        // 2023-08-07T11:09:08.
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao},
             {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)}, {u"verAplic"_qs, r.verAplic}, {u"cStat"_qs, N(r.cStat)},
             {u"xMotivo"_qs, r.xMotivo}, {u"cUF"_qs, N(r.cUF)}, {u"infRec.nRec"_qs, r.infRec.nRec},
             {u"infRec.dhRecbto"_qs, Dh(r.infRec.dhRecbto)}, {u"infRec.tMed"_qs, N(r.infRec.tMed)}};
    } else if (texto.contains(u"<retConsReciNFe"_qs)) {
        leitor = u"TRetConsReciDFe"_qs;
        // The name passed in matches the ending of the element tested above, retConsReciNFe.
        TRetConsReciDFe r(u"NFe"_qs);
        r.Leitor.Arquivo = texto;
        // The method is spelled LerXML here, yet the result goes under the key LerXml like the
        // rest, because the caller checks that one key for every reader.
        const bool ok = r.LerXML();
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao},
             {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)}, {u"verAplic"_qs, r.verAplic}, {u"nRec"_qs, r.nRec},
             {u"cStat"_qs, N(r.cStat)}, {u"xMotivo"_qs, r.xMotivo}, {u"cUF"_qs, N(r.cUF)}, {u"cMsg"_qs, N(r.cMsg)},
             {u"ProtDFe.Count"_qs, N(r.ProtDFe.Count())}};
        // The number of protocols varies, so their entries are added after the fixed fields. An
        // answer without protocols adds none, and a row naming ProtDFe[0] would then fail as a
        // missing field.
        for (int i = 0; i < r.ProtDFe.Count(); ++i) {
            const TProtDFeCollectionItem &p = r.ProtDFe[i];
            // Builds the prefix the table uses, dot included: for i = 0 the protocol's status
            // becomes ProtDFe[0].cStat and cannot overwrite the root's cStat.
            const QString k = u"ProtDFe["_qs + N(i) + u"]."_qs;
            c[k + u"chDFe"_qs] = p.chDFe;
            c[k + u"nProt"_qs] = p.nProt;
            c[k + u"digVal"_qs] = p.digVal;
            c[k + u"cStat"_qs] = N(p.cStat);
            c[k + u"xMotivo"_qs] = p.xMotivo;
            c[k + u"dhRecbto"_qs] = Dh(p.dhRecbto);
            c[k + u"verAplic"_qs] = p.verAplic;
            // The start tag is enough to tell layout 3.10 from 4.00 in the kept element.
            c[k + u"XMLprotDFe.starts"_qs] = Abertura(p.XMLprotDFe);
        }
    } else if (texto.contains(u"<retEnvEvento"_qs)) {
        leitor = u"TRetEventoNFe"_qs;
        TRetEventoNFe r;
        r.Leitor.Arquivo = texto;
        const bool ok = r.LerXml();
        // This cStat is the batch's: the NF-e cancellation sample has 128 for the batch and 135
        // for the event inside it, which goes under its own key below.
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao}, {u"idLote"_qs, N(r.idLote)},
             {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)}, {u"verAplic"_qs, r.verAplic}, {u"cOrgao"_qs, N(r.cOrgao)},
             {u"cStat"_qs, N(r.cStat)}, {u"xMotivo"_qs, r.xMotivo}, {u"retEvento.Count"_qs, N(r.retEvento.Count())}};
        for (int i = 0; i < r.retEvento.Count(); ++i) {
            const TRetInfEvento &e = r.retEvento[i].RetInfEvento;
            // Same key form as for the protocols, such as retEvento[0].nProt.
            const QString k = u"retEvento["_qs + N(i) + u"]."_qs;
            c[k + u"cStat"_qs] = N(e.cStat);
            c[k + u"xMotivo"_qs] = e.xMotivo;
            c[k + u"chNFe"_qs] = e.chNFe;
            // Turned back into the numeric code, so the table can say 110111 instead of an enum
            // name.
            c[k + u"tpEvento"_qs] = TpEventoToStr(e.tpEvento);
            c[k + u"nSeqEvento"_qs] = N(e.nSeqEvento);
            c[k + u"CNPJDest"_qs] = e.CNPJDest;
            c[k + u"dhRegEvento"_qs] = Dh(e.dhRegEvento);
            c[k + u"nProt"_qs] = e.nProt;
            // The event's cOrgao has a key of its own beside the batch's, since the two come from
            // different elements.
            c[k + u"cOrgao"_qs] = N(e.cOrgao);
        }
    } else if (texto.contains(u"<retInutNFe"_qs)) {
        leitor = u"TRetInutNFe"_qs;
        TRetInutNFe r;
        r.Leitor.Arquivo = texto;
        const bool ok = r.LerXml();
        // A field absent from the answer is still entered, with whatever the reader holds, so rows
        // can demand emptiness: the sample with a CPF issuer expects an empty CNPJ.
        c = {{u"LerXml"_qs, ok ? u"true"_qs : u"false"_qs}, {u"versao"_qs, r.versao}, {u"Id"_qs, r.Id},
             {u"tpAmb"_qs, TpAmbToStr(r.tpAmb)}, {u"verAplic"_qs, r.verAplic}, {u"cStat"_qs, N(r.cStat)},
             {u"xMotivo"_qs, r.xMotivo}, {u"xJust"_qs, r.xJust}, {u"cUF"_qs, N(r.cUF)}, {u"ano"_qs, N(r.ano)},
             {u"CNPJ"_qs, r.CNPJ}, {u"Modelo"_qs, N(r.Modelo)}, {u"Serie"_qs, N(r.Serie)},
             {u"nNFIni"_qs, N(r.nNFIni)}, {u"nNFFin"_qs, N(r.nNFFin)}, {u"dhRecbto"_qs, Dh(r.dhRecbto)},
             {u"nProt"_qs, r.nProt}};
    }
    // Returned by value, because the reader it was filled from ended with its branch.
    return c;
}

// One expectation: in this file, this field has this value. Many rows may name the same file, and
// they need no order or grouping, because the test keeps a file's fields from its first row on.
struct Linha {
    const char *arquivo;  // without the source prefix: OCA = OCA-l10n-brazil__mock__, sped = sped-nfe__
    // Must match a key built in Ler letter for letter, case and index included: the root's key is
    // chNfe, but the protocol's is protNFe.chNFe.
    const char *campo;
    // The value as text, numbers and dates included. An empty text is a real expectation, not a
    // skipped check, while a number the answer lacks is expected as 0, as in protNFe.cStat for the
    // note that is not found.
    const char *valor;
};

// clang-format off
const Linha kTabela[] = {
    // Status: simulated (SOAP 1.1) and real (SOAP 1.2, layout 3.10).
    {"OCA:retConsStatServ__em_operacao", "LerXml", "true"},
    {"OCA:retConsStatServ__em_operacao", "versao", "4.00"},
    {"OCA:retConsStatServ__em_operacao", "tpAmb", "2"},
    {"OCA:retConsStatServ__em_operacao", "verAplic", "sefaz_mocked"},
    {"OCA:retConsStatServ__em_operacao", "cStat", "107"},
    {"OCA:retConsStatServ__em_operacao", "xMotivo", "Servico em Operacao"},
    {"OCA:retConsStatServ__em_operacao", "cUF", "42"},
    {"OCA:retConsStatServ__em_operacao", "dhRecbto", "2023-06-11T00:15:00"},
    {"OCA:retConsStatServ__em_operacao", "tMed", "1"},
    {"OCA:retConsStatServ__em_operacao", "dhRetorno", ""},
    {"OCA:retConsStatServ__em_operacao", "xObs", ""},
    {"sped:retConsStatServ", "versao", "3.10"},
    {"sped:retConsStatServ", "verAplic", "SP_NFE_PL_008f"},
    {"sped:retConsStatServ", "cStat", "107"},
    {"sped:retConsStatServ", "xMotivo", "Serviço em Operação"},
    {"sped:retConsStatServ", "cUF", "35"},
    {"sped:retConsStatServ", "dhRecbto", "2015-05-31T12:24:12"},
    {"sped:retConsStatServ", "tMed", "1"},

    // Protocol query: authorised, cancelled (old-style infCanc), not found, denied (SOAP 1.2).
    {"OCA:retConsSitNFe__autorizado", "cStat", "100"},
    {"OCA:retConsSitNFe__autorizado", "xMotivo", "Autorizado o uso da NF-e"},
    {"OCA:retConsSitNFe__autorizado", "cUF", "26"},
    {"OCA:retConsSitNFe__autorizado", "dhRecbto", "2020-02-03T10:31:52"},
    {"OCA:retConsSitNFe__autorizado", "chNfe", "26200124494200000106550010000010111352744151"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.tpAmb", "2"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.verAplic", "sefaz_mocked.00.07.211"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.chNFe", "26200124494200000106550010000010111352744151"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.dhRecbto", "2020-01-13T14:20:52"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.nProt", "126200000020426"},
    {"OCA:retConsSitNFe__autorizado", "protNFe.digVal", "YRn2TFuteCw8/KW0mwxQBQGurlI="},
    {"OCA:retConsSitNFe__autorizado", "protNFe.cStat", "100"},
    {"OCA:retConsSitNFe__autorizado", "XMLprotNFe.starts", "<protNFe versao=\"4.00\">"},
    {"OCA:retConsSitNFe__autorizado", "retCancNFe.cStat", "0"},
    {"OCA:retConsSitNFe__autorizado", "procEventoNFe.Count", "0"},
    {"OCA:retConsSitNFe__cancelado", "cStat", "101"},
    {"OCA:retConsSitNFe__cancelado", "xMotivo", "Cancelamento de NF-e homologado"},
    {"OCA:retConsSitNFe__cancelado", "protNFe.nProt", ""},
    {"OCA:retConsSitNFe__cancelado", "XMLprotNFe.starts", ""},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.cStat", "103"},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.chNFE", "43060992665611012850550070000081711388781007"},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.nProt", "143060000295038"},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.cUF", "12"},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.verAplic", "2.2.21"},
    {"OCA:retConsSitNFe__cancelado", "retCancNFe.dhRecbto", "1969-12-31T21:00:01"},
    {"OCA:retConsSitNFe__nao_consta_na_base", "cStat", "217"},
    {"OCA:retConsSitNFe__nao_consta_na_base", "chNfe", "42230675277525000259550010000364481754015406"},
    {"OCA:retConsSitNFe__nao_consta_na_base", "protNFe.nProt", ""},
    {"OCA:retConsSitNFe__nao_consta_na_base", "protNFe.cStat", "0"},
    {"OCA:retConsSitNFe__nao_consta_na_base", "retCancNFe.cStat", "0"},
    {"OCA:retConsSitNFe__uso_denegado", "versao", "4.00"},
    {"OCA:retConsSitNFe__uso_denegado", "tpAmb", "1"},
    {"OCA:retConsSitNFe__uso_denegado", "cStat", "110"},
    {"OCA:retConsSitNFe__uso_denegado", "protNFe.cStat", "302"},
    {"OCA:retConsSitNFe__uso_denegado", "protNFe.nProt", "135180772366783"},
    {"OCA:retConsSitNFe__uso_denegado", "protNFe.xMotivo", "Uso Denegado: Irregularidade fiscal do destinatário"},

    // Batch answers: received (asynchronous), synchronous authorised/denied, rejected, paused; and a bare answer.
    {"OCA:retEnviNFe__lote_recebido", "cStat", "103"},
    {"OCA:retEnviNFe__lote_recebido", "xMotivo", "Lote recebido com sucesso"},
    {"OCA:retEnviNFe__lote_recebido", "infRec.nRec", "423002202113232"},
    {"OCA:retEnviNFe__lote_recebido", "infRec.dhRecbto", "2023-06-11T01:18:19"},
    {"OCA:retEnviNFe__lote_recebido", "infRec.tMed", "1"},
    {"OCA:retEnviNFe__autorizada", "cStat", "104"},
    {"OCA:retEnviNFe__autorizada", "cUF", "33"},
    {"OCA:retEnviNFe__autorizada", "infRec.nRec", ""},
    {"OCA:retEnviNFe__autorizada", "infRec.dhRecbto", "2023-08-07T11:09:08"},
    {"OCA:retEnviNFe__denegada", "versao", "4.00"},
    {"OCA:retEnviNFe__denegada", "cStat", "104"},
    {"OCA:retEnviNFe__denegada", "infRec.nRec", ""},
    {"OCA:retEnviNFe__rejeitada", "cStat", "225"},
    {"OCA:retEnviNFe__rejeitada", "xMotivo", "Rejeicao: Falha no Schema XML da NFe"},
    {"OCA:retEnviNFe__servico_paralizado", "cStat", "108"},
    {"OCA:retEnviNFe__servico_paralizado", "xMotivo", "Serviço Paralisado Momentaneamente (curto prazo)"},
    {"sped:exemplo_retorno_sucesso_envia_lote", "verAplic", "RSnfce202110201401"},
    {"sped:exemplo_retorno_sucesso_envia_lote", "cStat", "104"},
    {"sped:exemplo_retorno_sucesso_envia_lote", "cUF", "43"},
    {"sped:exemplo_retorno_sucesso_envia_lote", "infRec.nRec", ""},
    {"sped:retEnviNFe", "LerXml", "true"},
    {"sped:retEnviNFe", "verAplic", "RSnfce202111190951"},
    {"sped:retEnviNFe", "infRec.dhRecbto", "2022-01-06T17:07:34"},

    // Receipt queries: authorised, denied (303), real layout 3.10 (SOAP 1.2 with header).
    {"OCA:retConsReciNFe__autorizada", "nRec", "423002202113232"},
    {"OCA:retConsReciNFe__autorizada", "cStat", "104"},
    {"OCA:retConsReciNFe__autorizada", "cUF", "42"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe.Count", "1"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].chDFe", "35200159594315000157550010000000022062777169"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].nProt", "423002202113232"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].digVal", "IoYUWXt2fIiRXb7UYRgl77c6Zlk="},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].cStat", "100"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].dhRecbto", "2023-06-02T10:47:21"},
    {"OCA:retConsReciNFe__autorizada", "ProtDFe[0].XMLprotDFe.starts", "<protNFe versao=\"4.00\">"},
    {"OCA:retConsReciNFe__uso_denegado", "ProtDFe[0].cStat", "303"},
    {"OCA:retConsReciNFe__uso_denegado", "ProtDFe[0].verAplic", "SVRSnfce202307311112"},
    {"OCA:retConsReciNFe__uso_denegado", "ProtDFe[0].xMotivo", "Uso Denegado: Destinatário não habilitado a operar na UF"},
    {"sped:2017reconsrec", "versao", "3.10"},
    {"sped:2017reconsrec", "nRec", "351000109901280"},
    {"sped:2017reconsrec", "cUF", "35"},
    {"sped:2017reconsrec", "ProtDFe.Count", "1"},
    {"sped:2017reconsrec", "ProtDFe[0].chDFe", "35170358716523000119550010000000301000000300"},
    {"sped:2017reconsrec", "ProtDFe[0].nProt", "135170001136476"},
    {"sped:2017reconsrec", "ProtDFe[0].XMLprotDFe.starts", "<protNFe versao=\"3.10\">"},

    // Events: cancellation of an NF-e and of an NFC-e (a 14-digit batch number).
    {"OCA:retEnvEvento__nfe_cancelamento", "versao", "1.00"},
    {"OCA:retEnvEvento__nfe_cancelamento", "idLote", "20211101182251"},
    {"OCA:retEnvEvento__nfe_cancelamento", "cOrgao", "42"},
    {"OCA:retEnvEvento__nfe_cancelamento", "cStat", "128"},
    {"OCA:retEnvEvento__nfe_cancelamento", "xMotivo", "Lote de Evento Processado"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento.Count", "1"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].cStat", "135"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].xMotivo", "Evento registrado e vinculado a NF-e"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].chNFe", "35200159594315000157550010000000022062777169"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].tpEvento", "110111"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].nSeqEvento", "1"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].CNPJDest", "08474768000290"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].dhRegEvento", "2023-07-05T16:52:52"},
    {"OCA:retEnvEvento__nfe_cancelamento", "retEvento[0].nProt", "141190000382704"},
    {"OCA:retEnvEvento__nfce_cancelamento", "idLote", "20211101192251"},
    {"OCA:retEnvEvento__nfce_cancelamento", "retEvento[0].chNFe", "33230807984267003800650040000000321935136447"},
    {"OCA:retEnvEvento__nfce_cancelamento", "retEvento[0].nProt", "333230000396082"},
    {"OCA:retEnvEvento__nfce_cancelamento", "retEvento[0].cOrgao", "42"},

    // Voiding: NF-e and NFC-e (simulated), layout 3.10 without a result element, a CNPJ and a CPF issuer (SOAP 1.2, "env" prefix).
    {"OCA:retInutNFe__nfe_inutilizacao", "cStat", "102"},
    {"OCA:retInutNFe__nfe_inutilizacao", "xMotivo", ""},
    {"OCA:retInutNFe__nfe_inutilizacao", "CNPJ", "81583054000129"},
    {"OCA:retInutNFe__nfe_inutilizacao", "nNFIni", "2"},
    {"OCA:retInutNFe__nfe_inutilizacao", "nProt", ""},
    {"OCA:retInutNFe__nfce_inutilizacao", "versao", "4.00"},
    {"OCA:retInutNFe__nfce_inutilizacao", "xMotivo", "Inutilizacao de numero homologado"},
    {"OCA:retInutNFe__nfce_inutilizacao", "cUF", "33"},
    {"OCA:retInutNFe__nfce_inutilizacao", "ano", "23"},
    {"OCA:retInutNFe__nfce_inutilizacao", "Modelo", "65"},
    {"OCA:retInutNFe__nfce_inutilizacao", "Serie", "4"},
    {"OCA:retInutNFe__nfce_inutilizacao", "nNFFin", "35"},
    {"OCA:retInutNFe__nfce_inutilizacao", "dhRecbto", "2023-08-07T11:23:22"},
    {"OCA:retInutNFe__nfce_inutilizacao", "nProt", "333230000396102"},
    {"OCA:retInutNFe__nfce_inutilizacao", "Id", ""},
    {"OCA:retInutNFe__nfce_inutilizacao", "xJust", ""},
    {"sped:res_inut", "versao", "3.10"},
    {"sped:res_inut", "xMotivo", "Inutilização de número homologado"},
    {"sped:res_inut", "CNPJ", "58716523000119"},
    {"sped:res_inut", "nNFIni", "234"},
    {"sped:res_inut", "nNFFin", "235"},
    {"sped:res_inut", "dhRecbto", "2013-12-01T15:01:03"},
    {"sped:response_inut_cnpj", "verAplic", "GO4.0"},
    {"sped:response_inut_cnpj", "cUF", "52"},
    {"sped:response_inut_cnpj", "ano", "25"},
    {"sped:response_inut_cnpj", "Serie", "3"},
    {"sped:response_inut_cnpj", "nProt", "152250025831513"},
    {"sped:response_inut_cpf", "tpAmb", "1"},
    {"sped:response_inut_cpf", "cUF", "51"},
    {"sped:response_inut_cpf", "CNPJ", ""},
    {"sped:response_inut_cpf", "Serie", "920"},
    {"sped:response_inut_cpf", "dhRecbto", "2025-02-10T09:59:46"},   // 08:59:46-04:00 at the machine's clock
    {"sped:response_inut_cpf", "nProt", "151250011427132"},
};
// clang-format on

QString Arquivo(const char *nome)
{
    // Latin-1 is enough because the short names in the table are plain ASCII. The tag OCA: has
    // four characters, so mid(4) leaves the name itself: OCA:retEnviNFe__autorizada becomes
    // OCA-l10n-brazil__mock__retEnviNFe__autorizada.xml.
    const QString n = QString::fromLatin1(nome);
    if (n.startsWith(u"OCA:"_qs))
        return u"OCA-l10n-brazil__mock__"_qs + n.mid(4) + u".xml"_qs;
    // Whatever lacks the OCA: tag is taken as sped:, and five characters are cut without a check,
    // so a third source would need its own branch before this line.
    return u"sped-nfe__"_qs + n.mid(5) + u".xml"_qs;
}

} // namespace

// Each row is checked against its file, which is read once, at the first row naming it. Afterwards
// the sample directory is compared with the files read, so a sample added without rows fails too.
TEST(AnswerSamples, EveryAnswerReadsIntoItsFields)
{
    // Must be in place before the first read: the expected times are clock times of this zone, and
    // a time written with another offset is converted to it.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    // Fields by full file name. This is both the cache that spares a second read and, at the end,
    // the record of which files the table covers.
    std::map<QString, Campos> lidos;
    std::map<QString, QString> leitores;
    // A failed ASSERT ends the whole test, while a failed EXPECT lets the following rows run.
    // ASSERT stands where there would be nothing sound left to compare.
    for (const Linha &l : kTabela) {
        const QString arquivo = Arquivo(l.arquivo);
        // count does not insert, unlike the square brackets used below, so asking does not mark a
        // file as read.
        if (!lidos.count(arquivo)) {
            const QString texto = RespostaDecodificada(AmostraSefaz(arquivo));
            // Checked before Ler so that an empty text is reported as such, not as a failed read.
            ASSERT_FALSE(texto.isEmpty()) << Q(arquivo);
            // The square brackets create an empty reader name and hand Ler a reference to fill. It
            // lives in a different map from the fields, so the two insertions do not disturb each
            // other.
            lidos[arquivo] = Ler(texto, leitores[arquivo]);
            // Every file in the table must read as true, even when no row asks for LerXml. If Ler
            // matched no branch, the brackets yield an empty text, which fails here as well.
            ASSERT_EQ(Q(lidos[arquivo][u"LerXml"_qs]), "true") << Q(arquivo);
        }
        // A reference is enough, since the map is not changed again before the row is done.
        const Campos &c = lidos[arquivo];
        // find rather than square brackets: a misspelt campo must fail instead of becoming an
        // empty field that would satisfy a row with an empty valor.
        const auto it = c.find(QString::fromLatin1(l.campo));
        ASSERT_NE(it, c.end()) << Q(arquivo) << " has no field " << l.campo;
        // The message names reader, file and field, because the two values alone would not tell
        // which row failed.
        EXPECT_EQ(Q(it->second), l.valor) << Q(leitores[arquivo]) << " " << Q(arquivo) << " " << l.campo;
    }
    // Every answer of the samples but the recipient query, which no reader here reads.
    const QStringList todos = QDir((vnftest::SharedDir() + "/samples/sefaz")).entryList({u"*.xml"_qs});
    // The names can be looked up directly as keys, since entryList gives them without the
    // directory and Arquivo returns the same bare form with .xml at the end.
    for (const QString &f : todos) {
        if (!f.contains(u"retConsNFeDest"_qs)) {
            // EXPECT rather than ASSERT, so one run names all the samples that have no row.
            EXPECT_TRUE(lidos.count(f)) << "not in the table: " << Q(f);
        }
    }
}
