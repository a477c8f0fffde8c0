#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/issuer.h"
#include "fiscalfiles/sped_window_parts.h"
#include "fiscalfiles/typed_dates.h"
#include "data/dm_conexao.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/issuing_service.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

namespace {

using T = TfrmSpeedFiscal;
using C = TComplementoSpedFiscal;

// The edits and drop-downs of the complementary data and what they hold.
const std::pair<QLineEdit *T::*, QString C::*> kTextos[] = {
    {&T::edSuframa, &C::SUFRAMA},          {&T::edCPF_REG0100, &C::CPF_REG0000},
    {&T::edCtaC170, &C::ctaC170},          {&T::edCtaH010, &C::ctaH010},
    {&T::edCartNomeEmp, &C::cartNome},     {&T::edCartaoEndereco, &C::cartEnd},
    {&T::edCartCNPJ, &C::cartCNPJ},        {&T::edCartCPF, &C::cartCPF},
    {&T::edCartCodMun, &C::cartCodMun},
};
const std::pair<QComboBox *T::*, int C::*> kEscolhas[] = {
    {&T::cbAverbacaoExp, &C::r1100}, {&T::cbCreditICMS, &C::r1200}, {&T::cb1600, &C::r1600},
    {&T::cb1400, &C::r1400},         {&T::cb1700, &C::r1700},
};

TDateTime Dia(const QDateEdit *d) { return FromQDate(d->date()); }

} // namespace

TfrmSpeedFiscal::TfrmSpeedFiscal(QWidget *owner, QString programa, QString arquivoIni)
    : QDialog(owner), FPrograma(std::move(programa)), FArquivoIni(std::move(arquivoIni))
{
    setObjectName(QStringLiteral("TfrmSpeedFiscal"));
    MontarJanela();
    FisSPEDFiscal.SetPath(QStringLiteral("./"));
    FisSPEDFiscal.SetOnError([this](const QString &msg) { memoError->appendPlainText(msg); });
    FormCreate();
}

TfrmSpeedFiscal::~TfrmSpeedFiscal() = default;

void TfrmSpeedFiscal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmSpeedFiscal::FormCreate()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    btCarregaComplementoClick();
    const TDateTime hoje = Date();
    DtRefIni->setDate(FiscalFiles::ParaQDate(FiscalFiles::PrimeiroDiaDoMes(hoje)));
    DtRefFim->setDate(FiscalFiles::ParaQDate(FiscalFiles::UltimoDiaDoMes(hoje)));
}

void TfrmSpeedFiscal::btCloseClick() { close(); }

void TfrmSpeedFiscal::btDadosCompClick()
{
    tbsDadosComplementar->setEnabled(true);
    pgPrincipal->setCurrentWidget(tbsDadosComplementar);
    btCarregaComplementoClick();
}

void TfrmSpeedFiscal::btCarregaComplementoClick() { MostrarComplemento(LerComplementoSpedFiscal(TMemIniFile(FArquivoIni))); }

void TfrmSpeedFiscal::btGravaDComplementoClick()
{
    TMemIniFile ini(FArquivoIni);
    GravarComplemento(ini, Complemento());
    ini.UpdateFile();
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
}

TComplementoSpedFiscal TfrmSpeedFiscal::Complemento() const
{
    C c;
    for (const auto &[edit, campo] : kTextos)
        c.*campo = (this->*edit)->text();
    for (const auto &[combo, campo] : kEscolhas)
        c.*campo = qMax(0, (this->*combo)->currentIndex());
    c.contador = LerContador(FContador);
    c.naoGera150 = chNaoGera150->isChecked();
    return c;
}

void TfrmSpeedFiscal::MostrarComplemento(const TComplementoSpedFiscal &c)
{
    for (const auto &[edit, campo] : kTextos)
        (this->*edit)->setText(c.*campo);
    for (const auto &[combo, campo] : kEscolhas)
        (this->*combo)->setCurrentIndex(c.*campo == 1 ? 1 : 0);
    MostrarContador(FContador, c.contador);
    chNaoGera150->setChecked(c.naoGera150);
}

void TfrmSpeedFiscal::pCarregaMemo() { CarregarArquivo(memoTXT, FisSPEDFiscal.Path() + FisSPEDFiscal.Arquivo()); }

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
    if (!Gerar(p))
        return;
    pCarregaMemo();
    ShowMessage(QStringLiteral("ARQUIVO GERADO COM SUCESSO!\r") + FisSPEDFiscal.Path() + FisSPEDFiscal.Arquivo());
}

bool TfrmSpeedFiscal::Gerar(const SpedFiscalFill::TPedido &p)
{
    // The controls wait while the file is made.
    setEnabled(false);
    TScopeExit habilitar([this] {
        setEnabled(true);
        cbConcomitante->setEnabled(true);
    });
    try {
        FisSPEDFiscal.SetPath(FPrograma.endsWith(u'/') ? FPrograma : FPrograma + u'/');
        FisSPEDFiscal.SetArquivo(edtFile->text());
    } catch (const std::exception &e) {
        MessageBox(QString::fromUtf8(e.what()), QStringLiteral("Erro"), mtError, {mbOK});
        return false;
    }
    if (!GerarBlocos(p))
        return false;
    try {
        FisSPEDFiscal.SaveFileTXT();
    } catch (const std::exception &e) {
        FisSPEDFiscal.CancelaGeracao();
        MessageBox(QString::fromUtf8(e.what()), QStringLiteral("Erro"), mtError, {mbOK});
        return false;
    }
    return true;
}

bool TfrmSpeedFiscal::GerarBlocos(const SpedFiscalFill::TPedido &p)
{
    const std::pair<const char *, std::function<void()>> blocos[] = {
        {"0", [&] { fGeraBloco_0(p); }}, {"C", [&] { fGeraBloco_C(p); }}, {"E", [&] { fGeraBloco_E(); }},
        {"H", [&] { fGeraBloco_H(p); }}, {"1", [&] { fGeraBloco_1(p); }},
    };
    for (const auto &[letra, gerar] : blocos) {
        try {
            gerar();
        } catch (const std::exception &e) {
            // Nothing of a failed generation is kept: the file is not written.
            const QString erro = QString::fromUtf8(e.what());
            FisSPEDFiscal.CancelaGeracao();
            memoTXT->clear();
            ShowMessage(QStringLiteral("Erro ao Gerar Bloco ") + QLatin1String(letra) + u'\r' + erro);
            return false;
        }
    }
    return true;
}

void TfrmSpeedFiscal::fGeraBloco_0(const SpedFiscalFill::TPedido &p)
{
    cbConcomitante->setEnabled(false);
    FisSPEDFiscal.SetDT_INI(DateOf(p.ini));
    FisSPEDFiscal.SetDT_FIN(TDateTime(DateOf(p.fim).Value + EncodeTime(23, 59, 59, 0).Value));
    const bool concomitante = cbConcomitante->isChecked();
    if (concomitante) {
        FisSPEDFiscal.IniciaGeracao();
        pCarregaMemo();
    }
    SpedFiscalFill::fGeraBloco_0(*FisSPEDFiscal.Bloco_0(), p, FiscalFiles::Emitente(), dmConexao->conexFDB,
                                 dmConexao->adConexao);
    if (concomitante) {
        FisSPEDFiscal.WriteBloco_0();
        pCarregaMemo();
    }
}

void TfrmSpeedFiscal::fGeraBloco_C(const SpedFiscalFill::TPedido &p)
{
    vICMSRegE = Currency();
    vICMSRegE = SpedFiscalFill::fGeraBloco_C(*FisSPEDFiscal.Bloco_C(), p, dmConexao->conexFDB);
    if (cbConcomitante->isChecked()) {
        FisSPEDFiscal.WriteBloco_C(true);
        pCarregaMemo();
    }
}

void TfrmSpeedFiscal::fGeraBloco_E()
{
    SpedFiscalFill::fGeraBloco_E(*FisSPEDFiscal.Bloco_E(), vICMSRegE);
    if (cbConcomitante->isChecked()) {
        FisSPEDFiscal.WriteBloco_E();
        pCarregaMemo();
    }
}

void TfrmSpeedFiscal::fGeraBloco_H(const SpedFiscalFill::TPedido &p)
{
    SpedFiscalFill::fGeraBloco_H(*FisSPEDFiscal.Bloco_H(), p, dmConexao->adConexao);
    if (cbConcomitante->isChecked() && p.inventario) {
        FisSPEDFiscal.WriteBloco_H();
        pCarregaMemo();
    }
}

void TfrmSpeedFiscal::fGeraBloco_1(const SpedFiscalFill::TPedido &p)
{
    SpedFiscalFill::fGeraBloco_1(*FisSPEDFiscal.Bloco_1(), p, FiscalFiles::Emitente(), dmConexao->conexFDB);
    if (cbConcomitante->isChecked()) {
        FisSPEDFiscal.WriteBloco_1();
        pCarregaMemo();
    }
}
