// The generator: its chain of blocks with their gates (block I from 2014,
// block P beside an 0145), blocks A and C in steps, and the tally rows of
// each block.
#include "sped/contrib/fis_sped_pis_cofins.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_file.h"

#include <stdexcept>

namespace FisSpedPisCofins {

using namespace FisEPCBlocos;

namespace {

// Block I has its place in the file from 2014 on.
bool ComBlocoI(TDateTime inicio) { return inicio >= EncodeDate(2014, 1, 1); }

} // namespace


TFisSPEDPisCofins::TFisSPEDPisCofins(TComponent *AOwner) : TFisComponent(AOwner), TGerador(true)
{
#define CREATE_BLOCO(letra, classe) fBloco_##letra = std::make_unique<classe>();
    FIS_SPED_PIS_COFINS_BLOCOS(CREATE_BLOCO)
#undef CREATE_BLOCO
    std::vector<SpedGeracao::TElo> cadeia{
        SPED_ELO(0, -1, FIS_EPC_BLOCO_0_COUNTERS(SPED_LINHA)),
        SPED_ELO(A, k0, FIS_EPC_BLOCO_A_COUNTERS(SPED_LINHA)),
        SPED_ELO(C, kA, FIS_EPC_BLOCO_C_COUNTERS(SPED_LINHA)),
        SPED_ELO(D, kC, FIS_EPC_BLOCO_D_COUNTERS(SPED_LINHA)),
        SPED_ELO(F, kD, FIS_EPC_BLOCO_F_COUNTERS(SPED_LINHA)),
        SPED_ELO(I, kF, FIS_EPC_BLOCO_I_COUNTERS(SPED_LINHA)),
        SPED_ELO(M, kF, FIS_EPC_BLOCO_M_COUNTERS(SPED_LINHA)),
        SPED_ELO(P, kM, FIS_EPC_BLOCO_P_COUNTERS(SPED_LINHA)),
        SPED_ELO(1, kP, FIS_EPC_BLOCO_1_COUNTERS(SPED_LINHA)),
        SpedGeracao::Bloco9(*this, *fBloco_9, k1),
    };
    // Block 0: 0000 before 0001.
    cadeia[k0].Abre = [this] {
        Linha(u"0000", 1);
        fBloco_0->WriteRegistro0000();
        fBloco_0->WriteRegistro0001();
    };
    // SaveFileTXT writes the blocks between 0 and 9 only with data; the
    // others come through the chain as empty blocks.
    for (int elo = kA; elo <= k1; ++elo)
        cadeia[elo].SoComDados = true;
    // Blocks A and C can be written in steps, their rows all at closing; an
    // opener without data closes them.
    for (int elo : {kA, kC})
        cadeia[elo].EmEtapas = cadeia[elo].LinhasAoFechar = true;
    // Block I has its place in the file from 2014 on, and is never written
    // as a prerequisite (block M follows block F).
    cadeia[kI].Presente = [this] { return ComBlocoI(DT_INI()); };
    // Block P with data needs an 0145 in block 0, else it is left out.
    cadeia[kP].Vez = [this] {
        return fBloco_P->RegistroP001()->IND_MOV == imComDados && fBloco_0->Registro0145Count == 0
                   ? SpedGeracao::TVez::Salta
                   : SpedGeracao::TVez::Escreve;
    };
    SetCadeia(std::move(cadeia));
    AposLimpar();
    fBloco_1->Bloco_0 = fBloco_0.get();
    fBloco_A->Bloco_0 = fBloco_0.get();
    fBloco_C->Bloco_0 = fBloco_0.get();
    fBloco_D->Bloco_0 = fBloco_0.get();
    fBloco_F->Bloco_0 = fBloco_0.get();
    fBloco_I->Bloco_0 = fBloco_0.get();
    fBloco_M->Bloco_0 = fBloco_0.get();
    fBloco_P->Bloco_0 = fBloco_0.get();
    SetPath(FisUtil::ApplicationPath());
    SetDelimitador(QStringLiteral("|"));
    SetReplaceDelimitador(false);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
    fEventsBloco_C = new FisEPCBloco_C_Events::TEventsBloco_C(this);
    fEventsBloco_C->SetName(QStringLiteral("EventsBloco_C"));
    fEventsBloco_C->SetSubComponent(true);
}

// The events go first, while the block-C writer they read still exists.
TFisSPEDPisCofins::~TFisSPEDPisCofins() { Destroying(); }

void TFisSPEDPisCofins::SetPath(const QString &value)
{
    const QString path = Trim(value);
    GuardaPath(path.isEmpty() ? path : FisUtil::PathWithDelim(path));
}

void TFisSPEDPisCofins::Falha(const QString &mensagem) const { throw std::runtime_error(mensagem.toStdString()); }

void TFisSPEDPisCofins::Periodo0000(bool inicial, TDateTime value)
{
    (inicial ? fBloco_0->Registro0000()->DT_INI : fBloco_0->Registro0000()->DT_FIN) = value;
}

void TFisSPEDPisCofins::AposLimpar()
{
    fBloco_A->RegistroA001()->IND_MOV = imSemDados;
    fBloco_C->RegistroC001()->IND_MOV = imSemDados;
    fBloco_D->RegistroD001()->IND_MOV = imSemDados;
    fBloco_F->RegistroF001()->IND_MOV = imSemDados;
    fBloco_I->RegistroI001()->IND_MOV = imSemDados;
    fBloco_M->RegistroM001()->IND_MOV = imSemDados;
    fBloco_P->RegistroP001()->IND_MOV = imSemDados;
    fBloco_1->Registro1001()->IND_MOV = imSemDados;
}

SpedBloco9::TRegistro9900List &TFisSPEDPisCofins::Linhas9900() { return *fBloco_9->Registro9900(); }

} // namespace FisSpedPisCofins
