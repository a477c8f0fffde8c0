// The generator: its checked settings, its chain of blocks with their date
// gates, block C in steps; each block's tally rows are its counter list.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "fiscal/util/fis_util_file.h"

namespace FisSpedFiscal {

using namespace FisEFDBlocos;

namespace {

const QString kCampoVazio = QStringLiteral("Campo não pode ser vazio!");

bool Desde(TDateTime inicio, int year, int month, int day) { return inicio >= EncodeDate(year, month, day); }

} // namespace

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
        SPED_ELO(0, -1, FIS_EFD_BLOCO_0_COUNTERS(SPED_LINHA)),
        SPED_ELO(B, k0, FIS_EFD_BLOCO_B_COUNTERS(SPED_LINHA)),
        SPED_ELO(C, kB, FIS_EFD_BLOCO_C_COUNTERS(SPED_LINHA)),
        SPED_ELO(D, kC, FIS_EFD_BLOCO_D_COUNTERS(SPED_LINHA)),
        SPED_ELO(E, kD, FIS_EFD_BLOCO_E_COUNTERS(SPED_LINHA)),
        SPED_ELO(G, kE, FIS_EFD_BLOCO_G_COUNTERS(SPED_LINHA)),
        SPED_ELO(H, kG, FIS_EFD_BLOCO_H_COUNTERS(SPED_LINHA)),
        SPED_ELO(K, kH, FIS_EFD_BLOCO_K_COUNTERS(SPED_LINHA)),
        SPED_ELO(1, kK, FIS_EFD_BLOCO_1_COUNTERS(SPED_LINHA)),
        SpedGeracao::Bloco9(*this, *fBloco_9, k1),
    };
    // Block 0: 0000 before 0001; its rows are tallied with or without data
    // (0002 is written either way, the others only with data).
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
