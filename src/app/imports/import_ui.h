// What a long import shows and holds while it runs: the desktop input block
// and the progress window. The main window gives its own (the progress
// window TfrmProcessando, the application-wide block); tests give one that
// records. A message box of a running import lifts the block first, so that
// the user can answer it.
//
//   TOperacaoLonga operacao(ui);            // blocked, progress shown, until the scope ends
//   ui.IniciaProgresso(arquivos.size());
//   ui.AvancaProgresso("PROD.: " + descr);
//   ui.Mensagem("Arquivo NFe Inválido");    // unblocked, shown, blocked again
#pragma once

#include <QString>

class TImportacaoUI {
public:
    virtual ~TImportacaoUI() = default;

    void BloqueiaEntrada(bool bloqueia);
    bool EntradaBloqueada() const { return fBloqueada; }
    // The progress window is created and shown, then freed.
    virtual void AbreProgresso() {}
    virtual void FechaProgresso() {}
    // The bar from 0 to maximo, at 0.
    virtual void IniciaProgresso(int maximo) { (void)maximo; }
    // The bar one step on; a text that is not empty goes to the message panel.
    virtual void AvancaProgresso(const QString &aviso = QString()) { (void)aviso; }
    // A plain message box (ShowMessage), shown with the input unblocked.
    void Mensagem(const QString &texto);

protected:
    virtual void AplicaBloqueio(bool bloqueia) { (void)bloqueia; }

private:
    bool fBloqueada = false;
};

// A long operation: input blocked and the progress window shown for its
// lifetime; both released on every path.
class TOperacaoLonga {
public:
    explicit TOperacaoLonga(TImportacaoUI &ui) : fUi(ui)
    {
        fUi.BloqueiaEntrada(true);
        fUi.AbreProgresso();
    }
    ~TOperacaoLonga()
    {
        fUi.FechaProgresso();
        fUi.BloqueiaEntrada(false);
    }
    TOperacaoLonga(const TOperacaoLonga &) = delete;
    TOperacaoLonga &operator=(const TOperacaoLonga &) = delete;

private:
    TImportacaoUI &fUi;
};
