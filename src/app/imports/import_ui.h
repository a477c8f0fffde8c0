// What a long import shows and holds while it runs: the desktop input block
// and the progress window. The main window gives its own (the progress
// window TfrmProcessando, the application-wide block); tests give one that
// records. A message box of a running import lifts the block first, so that
// the user can answer it.
//
//   TBloqueioEntrada bloqueio(ui);          // blocked until the end of the scope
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

// Blocks the input for its lifetime; released on every path.
class TBloqueioEntrada {
public:
    explicit TBloqueioEntrada(TImportacaoUI &ui) : fUi(ui) { fUi.BloqueiaEntrada(true); }
    ~TBloqueioEntrada() { fUi.BloqueiaEntrada(false); }
    TBloqueioEntrada(const TBloqueioEntrada &) = delete;
    TBloqueioEntrada &operator=(const TBloqueioEntrada &) = delete;

private:
    TImportacaoUI &fUi;
};
