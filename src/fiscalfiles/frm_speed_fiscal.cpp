#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/cnpj_alfa_notices.h"
#include "fiscalfiles/issuer.h"
#include "fiscalfiles/sped_fiscal_rules.h"
#include "data/dm_conexao.h"
#include "issuing/issuing_service.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using T = TfrmSpeedFiscal;
using C = TComplementoSpedFiscal;

// The edits and drop-downs of the complementary data and what they hold.
const std::pair<QLineEdit *T::*, QString C::*> kTextos[] = {
    {&T::edSuframa, &C::SUFRAMA},          {&T::edCPF_REG0100, &C::CPF_REG0000},
    {&T::edCtaC170, &C::ctaC170},          {&T::edCtaH010, &C::ctaH010},
    {&T::edCartNomeEmp, &C::cartNome},     {&T::edCartaoEndereco, &C::cartEnd},
    {&T::edCartCNPJ, &C::cartCNPJ},        {&T::edCartCPF, &C::cartCPF},
    {&T::edCartCodMun, &C::cartCodMun},    {&T::edCodRec, &C::codRec},
    {&T::edCodRecST, &C::codRecST},
};
const std::pair<QComboBox *T::*, int C::*> kEscolhas[] = {
    {&T::cbAverbacaoExp, &C::r1100}, {&T::cbCreditICMS, &C::r1200}, {&T::cb1600, &C::r1600},
    {&T::cb1400, &C::r1400},         {&T::cb1700, &C::r1700},
};

} // namespace

TfrmSpeedFiscal::TfrmSpeedFiscal(QWidget *owner, QString programa, QString arquivoIni)
    : TJanelaSped(owner, std::move(programa), std::move(arquivoIni), QStringLiteral("SPEED FISCAL [ICMS-IPI]"),
                  QStringLiteral("SpedFiscal.txt"))
{
    setObjectName(QStringLiteral("TfrmSpeedFiscal"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    cbPerfil = Lista(this, {QStringLiteral("Perfil A"), QStringLiteral("Perfil B"), QStringLiteral("Perfil C"),
                            QStringLiteral("Outros")}, 1);
    chInventario = new QCheckBox(QStringLiteral("Gerar Inventario"), this);
    Opcoes()->addWidget(chInventario, 1, 2);
    Opcoes()->addWidget(new QLabel(QStringLiteral("Perfil"), this), 3, 0);
    Opcoes()->addWidget(cbPerfil, 3, 1);
    Concluir(MontarPaginaComplementar());
}

TfrmSpeedFiscal::~TfrmSpeedFiscal() = default;

void TfrmSpeedFiscal::CarregarComplemento(const TMemIniFile &ini) { MostrarComplemento(LerComplementoSpedFiscal(ini)); }

void TfrmSpeedFiscal::GravarComplemento(TMemIniFile &ini) const { ::GravarComplemento(ini, Complemento()); }

void TfrmSpeedFiscal::MostrarErro(const QString &mensagem)
{
    MessageBox(mensagem, QStringLiteral("Erro"), mtError, {mbOK});
}

TComplementoSpedFiscal TfrmSpeedFiscal::Complemento() const
{
    C c;
    for (const auto &[edit, campo] : kTextos)
        c.*campo = (this->*edit)->text();
    for (const auto &[combo, campo] : kEscolhas)
        c.*campo = qMax(0, (this->*combo)->currentIndex());
    c.diaVcto = edDiaVcto->value();
    c.contador = Contador();
    c.naoGera150 = chNaoGera150->isChecked();
    return c;
}

void TfrmSpeedFiscal::MostrarComplemento(const TComplementoSpedFiscal &c)
{
    for (const auto &[edit, campo] : kTextos)
        (this->*edit)->setText(c.*campo);
    for (const auto &[combo, campo] : kEscolhas)
        (this->*combo)->setCurrentIndex(c.*campo == 1 ? 1 : 0);
    edDiaVcto->setValue(c.diaVcto);
    MostrarContador(c.contador);
    chNaoGera150->setChecked(c.naoGera150);
}

void TfrmSpeedFiscal::btGerarClick()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    memoError->clear();
    const SpedFiscalFill::TPedido p{.ini = Dia(DtRefIni),
                                    .fim = Dia(DtRefFim),
                                    .substituto = cbTipoArq->currentIndex() == 1,
                                    .perfil = cbPerfil->currentIndex(),
                                    .inventario = chInventario->isChecked(),
                                    .comp = Complemento()};
    if (const QString leiautes = fAvisoDoisLeiautes(p.ini, p.fim); !leiautes.isEmpty()) {
        MostrarErro(leiautes);
        return;
    }
    if (!Gerar({{"0", [&] { fGeraBloco_0(p); }},
                {"C", [&] { fGeraBloco_C(p); }},
                {"E", [&] { fGeraBloco_E(p); }},
                {"H", [&] { fGeraBloco_H(p); }},
                {"1", [&] { fGeraBloco_1(p); }}}))
        return;
    pCarregaMemo();
    ShowMessage(ComAvisos() ? MensagemComAvisos()
                            : QStringLiteral("ARQUIVO GERADO COM SUCESSO!\r") + FisSPEDFiscal.Path() +
                                  FisSPEDFiscal.Arquivo());
}

void TfrmSpeedFiscal::fGeraBloco_0(const SpedFiscalFill::TPedido &p)
{
    IniciaBloco0(p.ini, p.fim);
    SpedFiscalFill::fGeraBloco_0(*FisSPEDFiscal.Bloco_0(), p, FiscalFiles::Emitente(), dmConexao->conexFDB,
                                 dmConexao->adConexao);
    for (const QString &aviso : AvisosCNPJAlfanumerico(*FisSPEDFiscal.Bloco_0()))
        memoError->appendPlainText(aviso);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_0(); });
}

void TfrmSpeedFiscal::fGeraBloco_C(const SpedFiscalFill::TPedido &p)
{
    vICMSRegE = Currency();
    vICMSRegE = SpedFiscalFill::fGeraBloco_C(*FisSPEDFiscal.Bloco_C(), p, dmConexao->conexFDB);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_C(true); });
}

void TfrmSpeedFiscal::fGeraBloco_E(const SpedFiscalFill::TPedido &p)
{
    for (const QString &aviso :
         SpedFiscalFill::fGeraBloco_E(*FisSPEDFiscal.Bloco_E(), vICMSRegE, p, FiscalFiles::Emitente()))
        memoError->appendPlainText(aviso);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_E(); });
}

void TfrmSpeedFiscal::fGeraBloco_H(const SpedFiscalFill::TPedido &p)
{
    SpedFiscalFill::fGeraBloco_H(*FisSPEDFiscal.Bloco_H(), p, dmConexao->conexFDB, dmConexao->adConexao);
    if (p.inventario)
        Concomitante([this] { FisSPEDFiscal.WriteBloco_H(); });
}

void TfrmSpeedFiscal::fGeraBloco_1(const SpedFiscalFill::TPedido &p)
{
    SpedFiscalFill::fGeraBloco_1(*FisSPEDFiscal.Bloco_1(), p, FiscalFiles::Emitente(), dmConexao->conexFDB);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_1(); });
}
