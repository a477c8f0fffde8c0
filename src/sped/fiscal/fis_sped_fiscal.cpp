// The generator: its checked settings, its chain of blocks with their date
// gates, block C in steps, and the tally rows of each block.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "fiscal/util/fis_util_file.h"

namespace FisSpedFiscal {

using namespace FisEFDBlocos;

namespace {

const QString kCampoVazio = QStringLiteral("Campo não pode ser vazio!");

bool Desde(TDateTime inicio, int year, int month, int day) { return inicio >= EncodeDate(year, month, day); }

} // namespace

// The tally of block C, in file order; C815 and C880 take the counts of C810 and C870.
#define FIS_SPED_FISCAL_TALLY_C(X, Y)                                                                     \
    X(C100) X(C101) X(C105) X(C110) X(C111) X(C112) X(C113) X(C114) X(C115) X(C116) X(C120) X(C130)     \
    X(C140) X(C141) X(C160) X(C165) X(C170) X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177)     \
    X(C178) X(C179) X(C180) X(C181) X(C185) X(C186) X(C190) X(C191) X(C195) X(C197) X(C300) X(C310)     \
    X(C320) X(C321) X(C330) X(C350) X(C370) X(C380) X(C390) X(C400) X(C405) X(C410) X(C420) X(C425)     \
    X(C430) X(C460) X(C465) X(C470) X(C480) X(C490) X(C495) X(C500) X(C510) X(C590) X(C591) X(C595)     \
    X(C597) X(C600) X(C601) X(C610) X(C690) X(C700) X(C790) X(C791) X(C800) X(C810) Y(C815, C810)       \
    X(C850) X(C860) X(C870) Y(C880, C870) X(C890)
#define FIS_SPED_FISCAL_TALLY_G(X) X(G110) X(G125) X(G126) X(G130) X(G140)
// Block 0 after 0001: 0002 (with or without data, as the writer writes it),
// then with data 0005, 0015, 0100 (one) and the lists.
#define FIS_SPED_FISCAL_TALLY_0(X)                                                                         \
    if (Desde(DT_INI(), 2020, 1, 1) && bloco.Registro0000()->IND_ATIV == atIndustrial)                   \
        Linha(u"0002", 1);                                                                              \
    if (bloco.Registro0001()->IND_MOV != imComDados)                                                   \
        return;                                                                                         \
    X(0005) X(0015) Linha(u"0100", 1);                                                                  \
    X(0150) X(0175) X(0190) X(0200) X(0205) X(0206) X(0210) X(0220) X(0300) X(0305) X(0400) X(0450)     \
    X(0460) X(0500) X(0600)
#define FIS_SPED_FISCAL_LINHA_DE(code, from) Linha(u"" #code, bloco.Registro##from##Count);

TFisSPEDFiscal::TFisSPEDFiscal() : TGerador(false)
{
    fBloco_0 = std::make_unique<FisEFDBloco_0_Class::TBloco_0>();
    fBloco_1 = std::make_unique<FisEFDBloco_1_Class::TBloco_1>();
    fBloco_B = std::make_unique<FisEFDBloco_B_Class::TBloco_B>();
    fBloco_C = std::make_unique<FisEFDBloco_C_Class::TBloco_C>(this);
    fBloco_D = std::make_unique<FisEFDBloco_D_Class::TBloco_D>();
    fBloco_E = std::make_unique<FisEFDBloco_E_Class::TBloco_E>();
    fBloco_G = std::make_unique<FisEFDBloco_G_Class::TBloco_G>();
    fBloco_H = std::make_unique<FisEFDBloco_H_Class::TBloco_H>();
    fBloco_K = std::make_unique<FisEFDBloco_K_Class::TBloco_K>();
    fBloco_9 = std::make_unique<FisEFDBloco_9_Class::TBloco_9>();
    fBloco_1->SetBloco_0(fBloco_0.get());
    fBloco_B->SetBloco_0(fBloco_0.get());
    fBloco_C->SetBloco_0(fBloco_0.get());
    fBloco_D->SetBloco_0(fBloco_0.get());
    fBloco_E->SetBloco_0(fBloco_0.get());
    fBloco_G->SetBloco_0(fBloco_0.get());
    fBloco_H->SetBloco_0(fBloco_0.get());
    fBloco_K->SetBloco_0(fBloco_0.get());

    std::vector<SpedGeracao::TElo> cadeia{
        SPED_ELO(0, -1, FIS_SPED_FISCAL_TALLY_0(SPED_LINHA)),
        SPED_ELO(B, k0, FIS_EFD_BLOCO_B_COUNTERS(SPED_LINHA)),
        SPED_ELO(C, kB, FIS_SPED_FISCAL_TALLY_C(SPED_LINHA, FIS_SPED_FISCAL_LINHA_DE)),
        SPED_ELO(D, kC, FIS_EFD_BLOCO_D_COUNTERS(SPED_LINHA)),
        SPED_ELO(E, kD, FIS_EFD_BLOCO_E_COUNTERS(SPED_LINHA)),
        SPED_ELO(G, kE, FIS_SPED_FISCAL_TALLY_G(SPED_LINHA)),
        SPED_ELO(H, kG, FIS_EFD_BLOCO_H_COUNTERS(SPED_LINHA)),
        SPED_ELO(K, kH, FIS_EFD_BLOCO_K_COUNTERS(SPED_LINHA)),
        SPED_ELO(1, kK, FIS_EFD_BLOCO_1_COUNTERS(SPED_LINHA)),
        SpedGeracao::Bloco9(*this, *fBloco_9, k1),
    };
    // Block 0: 0000 before 0001; 0002 is tallied with or without data.
    cadeia[k0].Abre = [this] {
        Linha(u"0000", 1);
        fBloco_0->WriteRegistro0000();
        fBloco_0->WriteRegistro0001();
    };
    cadeia[k0].ComDados = [] { return true; };
    // Blocks B, G and K have their place in the file from a date on; before
    // it they are only marked written.
    const std::pair<int, int> desde[] = {{kB, 2019}, {kG, 2011}, {kK, 2016}};
    for (const auto &inicio : desde)
        cadeia[inicio.first].Vez = [this, ano = inicio.second] {
            return Desde(DT_INI(), ano, 1, 1) ? SpedGeracao::TVez::Escreve : SpedGeracao::TVez::SoMarca;
        };
    // Block C can be written in steps, its rows all at closing; an opener
    // without data closes it.
    cadeia[kC].EmEtapas = cadeia[kC].LinhasAoFechar = true;
    SetCadeia(std::move(cadeia));
    SetPath(FisUtil::ApplicationPath());
    SetDelimitador(QStringLiteral("|"));
    SetReplaceDelimitador(false);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
    fEventsBloco_0 = std::make_unique<FisEFDBloco_0_Events::TEventsBloco_0>(this);
    fEventsBloco_B = std::make_unique<FisEFDBloco_B_Events::TEventsBloco_B>(this);
    fEventsBloco_C = std::make_unique<FisEFDBloco_C_Events::TEventsBloco_C>();
    fChecksBloco_C = std::make_unique<FisEFDBloco_C_Events::TChecksBloco_C>();
    fEventsBloco_D = std::make_unique<FisEFDBloco_D_Events::TEventsBloco_D>(this);
    fEventsBloco_E = std::make_unique<FisEFDBloco_E_Events::TEventsBloco_E>(this);
}

// A generation left unfinished leaves no temporary file behind (the frame's file).
TFisSPEDFiscal::~TFisSPEDFiscal() = default;

// --- Settings with their checks ---

void TFisSPEDFiscal::SetPath(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(kCampoVazio);
    GuardaPath(FisUtil::PathWithDelim(value));
}

void TFisSPEDFiscal::SetDelimitador(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(kCampoVazio);
    GuardaDelimitador(value);
}

void TFisSPEDFiscal::SetCurMascara(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    GuardaCurMascara(value);
}

void TFisSPEDFiscal::Falha(const QString &mensagem) const { throw EFisSPEDFiscalException(mensagem); }

SpedBloco9::TRegistro9900List &TFisSPEDFiscal::Linhas9900() { return *fBloco_9->Registro9900(); }

void TFisSPEDFiscal::Periodo0000(bool inicial, TDateTime value)
{
    (inicial ? fBloco_0->Registro0000()->DT_INI : fBloco_0->Registro0000()->DT_FIN) = value;
}

// The new 0000 keeps the period, so that the next file has it.
void TFisSPEDFiscal::AposLimpar()
{
    fBloco_0->Registro0000()->DT_INI = DT_INI();
    fBloco_0->Registro0000()->DT_FIN = DT_FIN();
}


} // namespace FisSpedFiscal
