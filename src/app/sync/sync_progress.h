// What a long legacy operation reports while it walks its rows: the work is
// written against this, and the main window's handlers pass the progress
// window (bar, message panel, pending messages let through).
//
//   TSemProgresso nada;                          // tests, or no window
//   pReprocessaEstoque(conexFDB, nada);
//   class TBarra : public TProgressoSync { ... }; // the window's adapter
#pragma once

#include <QString>

class TProgressoSync {
public:
    virtual ~TProgressoSync() = default;
    // Bar at minimum 0, position 0 and this maximum.
    virtual void Inicia(int maximo) = 0;
    // The bar one step on; a non-empty text goes to the message panel.
    virtual void Avanca(const QString &aviso = {}) = 0;
};

// Counts the steps and shows nothing.
class TSemProgresso : public TProgressoSync {
public:
    void Inicia(int m) override { maximo = m; passos = 0; }
    void Avanca(const QString &aviso) override
    {
        ++passos;
        if (!aviso.isEmpty())
            ultimoAviso = aviso;
    }

    int maximo = 0;
    int passos = 0;
    QString ultimoAviso;
};
