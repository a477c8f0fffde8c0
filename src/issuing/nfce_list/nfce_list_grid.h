// TGradeNFCE: the NFC-e list's read-only grid. It shows the rows of a search
// of NFCE_CAPA in the list's twelve columns and paints each row in the
// colour of its status, the text 2 pixels from the cell's left edge, at its
// top; a row of another status keeps the grid's own colours. The current
// row carries a frame in the selection colour.
//
//   TGradeNFCE dbgListaNFCE(this);
//   TZQuery q = PesquisaNFCE(con, filtro, QDate::currentDate());
//   dbgListaNFCE.Carregar(q);
//   dbgListaNFCE.Atual().codigo;     // CODIGO of the row under the cursor (0: none)
#pragma once

#include <QString>
#include <QTableWidget>

#include <vector>

class TZQuery;

// The columns of a row that the actions take.
struct TLinhaNFCE {
    int codigo = 0;
    QString status, chave, serie, camXml;
    int numero = 0;
    int cliente = 0;   // DEST_COD; 0: a sale without customer
};

class TGradeNFCE : public QTableWidget {
public:
    explicit TGradeNFCE(QWidget *parent = nullptr);

    // The rows of the query, from its first; the cursor on the row of
    // `manterCodigo` when it is among them, else on the first.
    void Carregar(TZQuery &q, int manterCodigo = 0);
    void Limpar();
    // The row under the cursor; codigo 0 when the list is empty.
    TLinhaNFCE Atual() const;
    // Puts the cursor on the row of that CODIGO; false when it is not listed.
    bool Posicionar(int codigo);

    // The column of each field, in the list's order.
    static int Coluna(const QString &campo);

private:
    std::vector<TLinhaNFCE> linhas_;
};
