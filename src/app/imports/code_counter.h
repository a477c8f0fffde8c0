// The code counters of the settings file (SEQ_PROD: products, SEQ_FOR:
// suppliers; section and key of the same name, the last number handed
// out), and the first code after a counter that no row of the register
// holds yet: a counter behind its register (rows synchronised from the
// legacy store) must not hand out a code twice.
//
//   TContadorCodigo seq(SettingsFileName(), "SEQ_PROD");
//   qint64 n = ProximoCodigoLivre(con, CodigoLivre::Produto, seq.Ler());
//   ... insert product CodigoProduto(n) ...
//   seq.Gravar(n);
#pragma once

#include <QString>

class TZConnection;

class TContadorCodigo {
public:
    TContadorCodigo(QString arquivoIni, QString nome) : fArquivo(std::move(arquivoIni)), fNome(std::move(nome)) {}

    // The counter as the file holds it now (0 when absent).
    qint64 Ler() const;
    // Writes it at once; raises std::runtime_error when the file cannot be written.
    void Gravar(qint64 valor) const;

private:
    QString fArquivo;
    QString fNome;
};

namespace CodigoLivre {
enum Registro { Produto, Fornecedor };
}

// The first number after `contador` whose code (CodigoProduto or
// CodigoFornecedor) is in no row of ITENS or ARQFOR.
qint64 ProximoCodigoLivre(TZConnection &conexao, CodigoLivre::Registro registro, qint64 contador);
