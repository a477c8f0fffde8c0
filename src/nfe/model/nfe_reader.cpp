/*
 * Turns the XML text in Leitor.Arquivo into the TNFe the reader was built on. LerXml checks the
 * two required infNFe attributes, then runs the readers of the single groups in turn. They all
 * share Leitor, which works as a cursor: rExtrai narrows it to a group at a nesting level and the
 * field reads that follow work on that group, so a reader selects its group before reading. The
 * version has to be stored before the group readers run, because it is handed to LerCampos along
 * with the field tables.
 */
#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_group_tables.h"
#include "nfe/model/nfe_reader_fields.h"

#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

#include <stdexcept>

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

[[noreturn]] void FaltaAtributo(const QString &nome)
{
    throw std::runtime_error(FisUtil::FisStr(QStringLiteral("Não encontrei o atributo: ") + nome).toStdString());
}

} // namespace

TNFeR::TNFeR(TNFe &AOwner) : NFe(AOwner) {}

double TNFeR::Versao() const { return NFe.infNFe.GetVersao(); }

bool TNFeR::LerXml()
{
    // The attribute reads below search the current group, so it starts as the whole text.
    Leitor.Grupo = Leitor.Arquivo;
    FAspas = Leitor.Arquivo.contains(u"versao=\"") ? u'"' : u'\'';

    NFe.infNFe.ID = Leitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")).AsString();
    // Digits are only tested for: the Id is stored as read, and one with no digits in it raises
    // like a missing one.
    if (FisUtil::OnlyNumber(NFe.infNFe.ID).isEmpty())
        FaltaAtributo(QStringLiteral("Id"));

    const QString versao = Leitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).AsString();
    // -1 marks text that is not a number, so an absent or non-numeric version raises here; by then
    // the new Id is already in the model.
    if (FisUtil::StringToFloatDef(versao, -1) == -1)
        FaltaAtributo(QStringLiteral("versao"));
    NFe.infNFe.Versao = FisUtil::StringToFloat(versao);

    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal(QStringLiteral("retirada"), NFe.Retirada);
    LerLocal(QStringLiteral("entrega"), NFe.Entrega);
    LerautXML();

    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    Lerpag();
    LerInfIntermed();
    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();
    LerinfRespTec();
    LerSignature();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

void TNFeR::LerIde()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("ide")).isEmpty())
        return;

    // -2 makes the key builder write eight zeros instead of drawing a code;
    // it holds from the reading of cNF on, also when a later field raises.
    struct CodigoNumerico {
        TIde &ide;
        ~CodigoNumerico()
        {
            if (ide.cNF == 0)
                ide.cNF = -2;
        }
    };
    {
        // The inner block ends the guard's life before the references are read: a cNF of 00000000
        // or an absent one has become -2 by then, while 12345678 stays.
        CodigoNumerico codigo{NFe.Ide};
        LerCampos(l, NFe.Ide, tabelas::kIde, Versao());
    }
    LerIdeNFref();
}

void TNFeR::LerIdeNFref()
{
    TLeitor &l = Leitor;
    l.rExtrai(1, QStringLiteral("ide"));
    NFe.Ide.NFref.Clear();
    // Every field is searched in the whole NFref group.
    ParaCadaOcorrencia(l, 2, QStringLiteral("NFref"), [&] {
        TNFrefCollectionItem &ref = *NFe.Ide.NFref.New();
        ref.refNFe = Bruto(l, u"refNFe");
        // A refNF holding only blanks counts as absent and RefNF is left alone; refNFP below is
        // tested the same way.
        if (!Trim(Bruto(l, u"refNF")).isEmpty())
            LerCampos(l, ref.RefNF, tabelas::kRefNF, Versao());
        if (!Trim(Bruto(l, u"refNFP")).isEmpty()) {
            LerCampos(l, ref.RefNFP, tabelas::kRefNFP, Versao());
            ref.RefNFP.CNPJCPF = l.rCampoCNPJCPF();
        }
        ref.refCTe = Bruto(l, u"refCTe");
        // Read for every reference: the mod of a refNF or refNFP lands here
        // too and gives the coupon table's value for not found.
        LerCampos(l, ref.RefECF, tabelas::kRefECF, Versao());
    });
}

void TNFeR::LerEmit()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("emit")).isEmpty())
        return;

    TEmit &emitente = NFe.Emit;
    emitente.CNPJCPF = l.rCampoCNPJCPF();
    LerCampos(l, emitente, tabelas::kEmit, Versao());

    l.rExtrai(1, QStringLiteral("emit"));
    if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty())
        LerEndereco(emitente.EnderEmit);
}

// Expects the caller to have selected the address group. The two country defaults are filled
// separately, so an address that gives neither comes out as Brazil by code and by name.
void TNFeR::LerEndereco(TEnderecoNFe &ender)
{
    LerCampos(Leitor, ender, tabelas::kEndereco, Versao());
    if (ender.cPais == 0)
        ender.cPais = TNFe::kCodigoBrasil;
    if (ender.xPais.isEmpty())
        ender.xPais = QStringLiteral("BRASIL");
}

void TNFeR::LerAvulsa()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("avulsa")).isEmpty())
        return;

    LerCampos(l, NFe.Avulsa, tabelas::kAvulsa, Versao());
}

void TNFeR::LerDest()
{
    TLeitor &l = Leitor;
    TDest &dest = NFe.Dest;
    if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
        // An absent recipient still changes the model: it is marked as a non-contributor, and the
        // other dest fields keep their values.
        dest.indIEDest = inNaoContribuinte;
        return;
    }

    dest.CNPJCPF = l.rCampoCNPJCPF();
    LerCampos(l, dest, tabelas::kDest, Versao());

    l.rExtrai(1, QStringLiteral("dest"));
    if (!l.rExtrai(2, QStringLiteral("enderDest")).isEmpty())
        LerEndereco(dest.EnderDest);
}

void TNFeR::LerLocal(const QString &tag, TLocalNFe &local)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, tag).isEmpty())
        return;
    local.CNPJCPF = l.rCampoCNPJCPF();
    LerCampos(l, local, tabelas::kLocal, Versao());
}

void TNFeR::LerautXML()
{
    // Cleared without a presence check, so a document with no autXML empties the list.
    NFe.autXML.Clear();
    ParaCadaOcorrencia(Leitor, 1, QStringLiteral("autXML"),
                       [&] { NFe.autXML.New()->CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

} // namespace pcnNFeR
