// TJanelaSped: what the SPED Fiscal and SPED Contribuições windows share:
// the title, the file name with "Gerar Concomitante", the period, "Tipo
// Arquivo", the generation page, the complementary page's shared controls
// (SUFRAMA, the accountant, "no 0150" and its two buttons), the button row,
// and the handlers that open, load and store the complementary data and
// run a generation block by block. Each window adds its own controls, its
// complementary data and its blocks.
//
//   class TfrmSpeedX : public TJanelaSped {
//       TfrmSpeedX(QWidget *o, QString prog, QString ini)
//           : TJanelaSped(o, std::move(prog), std::move(ini), u"SPEED X"_s, u"SpedX.txt"_s) {
//           Opcoes()->addWidget(cbMeu, 2, 2);                 // its own controls
//           Concluir(MeuLayoutComplementar());                // pages, buttons, FormCreate
//       }
//   };
#pragma once

#include "fiscalfiles/sped_window_parts.h"
#include "fiscal/core/date_time.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TMemIniFile;

namespace SpedGeracao {
class TGerador;
}

class TJanelaSped : public QDialog {
public:
    ~TJanelaSped() override;

    QLabel *pnlTitulo;
    QPushButton *btGerar, *btDadosComp, *btClose;
    QLineEdit *edtFile;
    QCheckBox *cbConcomitante;
    QDateEdit *DtRefIni, *DtRefFim;
    QComboBox *cbTipoArq;
    QTabWidget *pgPrincipal;
    QWidget *tbsGeracao, *tbsDadosComplementar;
    QPlainTextEdit *memoError, *memoTXT;
    // The complementary data both windows keep.
    QLineEdit *edSuframa;
    QLineEdit *edContNome, *edContCPF, *edContCRT, *edCOntCNPJ, *edContCEP, *edContEndereco, *edContNumero,
        *edContCompl, *edContBairro, *edContFone, *edContEmail, *edContCodMun;
    QCheckBox *chNaoGera150;
    QPushButton *btGravaDComplemento, *btCarregaComplemento;

    void FormCreate();
    void btCloseClick();
    void btDadosCompClick();
    void btCarregaComplementoClick();
    void btGravaDComplementoClick();
    virtual void btGerarClick() = 0;
    void pCarregaMemo();

protected:
    // programa: the folder the file is written to; arquivoIni: the settings
    // file of the complementary data; arquivo: the name "Nome do Arquivo" starts with.
    TJanelaSped(QWidget *owner, QString programa, QString arquivoIni, const QString &titulo, const QString &arquivo);

    void showEvent(QShowEvent *event) override;

    // The grid of the options: row 0 the file name and "Gerar Concomitante",
    // row 1 "Ano Referência" with the period (Periodo()), row 2 "Tipo Arquivo".
    QGridLayout *Opcoes() const { return fOpcoes; }
    QHBoxLayout *Periodo() const { return fPeriodo; }
    // The accountant's group, on the complementary page.
    QWidget *GrupoDoContador() const { return fGrupoContador; }
    // Lays out the complementary page, adds the pages and the buttons, wires
    // the handlers and opens the window (FormCreate); the window's own
    // controls are made by then.
    void Concluir(QLayout *complementar);

    virtual SpedGeracao::TGerador &Gerador() = 0;
    // A day of the month the window opens on (today's unless a window says otherwise).
    virtual TDateTime DiaDoPeriodoInicial() const;
    virtual void CarregarComplemento(const TMemIniFile &ini) = 0;
    // Why the complementary data as typed cannot be stored (a value its
    // setting cannot take, named); empty when it can.
    virtual QString ComplementoRecusado() const { return QString(); }
    virtual void GravarComplemento(TMemIniFile &ini) const = 0;
    // A failure outside the blocks (the folder, the file), once the
    // generation is cancelled.
    virtual void MostrarErro(const QString &mensagem) = 0;

    // The accountant as the edits hold it, and shown in them.
    TContador Contador() const { return LerContador(FContador); }
    void MostrarContador(const TContador &c) { ::MostrarContador(FContador, c); }
    // The day a picker shows.
    static TDateTime Dia(const QDateEdit *d);

    // A block of the generation: its letter in "Erro ao Gerar Bloco X" and its filler.
    struct TBloco {
        const char *Letra;
        std::function<void()> Gera;
    };
    // The file: the folder and name set, the blocks in order, SaveFileTXT,
    // then each sale of the period the file leaves out listed in "Lista de
    // erros"; true when written. A failing block cancels the generation and
    // says "Erro ao Gerar Bloco X" with the cause; nothing is written.
    bool Gerar(std::initializer_list<TBloco> blocos);
    // After Gerar: whether "Lista de erros" holds anything, and the closing
    // message that says so, naming the file, with `recusa` (why the validator
    // refuses the file as it stands) as its second line when given.
    bool ComAvisos() const;
    QString MensagemComAvisos(const QString &recusa = QString());
    // The start of block 0: the period (the last day to 23:59:59) and, with
    // "Gerar Concomitante", the generation started; "Gerar Concomitante"
    // waits until the generation ends.
    void IniciaBloco0(TDateTime ini, TDateTime fim);
    // With "Gerar Concomitante", writes what `escreve` writes and shows the file.
    void Concomitante(const std::function<void()> &escreve);

private:
    QString FPrograma;
    QString FArquivoIni;
    QGridLayout *fOpcoes;
    QHBoxLayout *fPeriodo;
    QWidget *fGrupoContador;
    QLineEdit **const FContador[kCamposContador] = {&edContNome,   &edContCPF,      &edContCRT,    &edCOntCNPJ,
                                                    &edContCEP,    &edContEndereco, &edContNumero, &edContCompl,
                                                    &edContBairro, &edContFone,     &edContEmail,  &edContCodMun};
};
