// The schema upgrade: runs the numbered schema steps after the mark, one
// statement a step, each committed on its own. A failing step is reported
// ("Erro ao Executar SQL.: " + eight-digit step + "\r" + statement) and the
// run goes on; the mark ends at the last step attempted. A step whose
// query lists rows standing in its way is reported with them, not sent, and
// is not done: every later run tries it again (also once the mark is past
// it) until its constraint is there. A step adding a column or constraint
// that is there already is done.
//
//   // frmParametros (a TMarcaAtualizacao) shows "175" in edSeqAtuFB
//   TZQuery qryAtuBD(&dmConexao->conexFDB);
//   pAtualizaFB(qryAtuBD, *frmParametros); // steps 176 to 285; mark "285", saved
#pragma once

#include <QString>
#include <QStringList>

class TZQuery;

// Where the run keeps its mark: the parameters window's edit edSeqAtuFB
// (key SeqAtu of section PARAM_ATUFB) and its save.
class TMarcaAtualizacao {
public:
    virtual ~TMarcaAtualizacao() = default;
    virtual QString edSeqAtuFB() const = 0;
    virtual void SetEdSeqAtuFB(const QString &text) = 0;
    // The window's save (btnSalvarConfigClick), which writes SeqAtu.
    virtual void btnSalvarConfigClick() = 0;
};

// Runs the steps after the mark. A mark that is not an integer raises
// EConvertError before any step runs. Only the drop and rename of a column
// in the exact-decimal migration are held back (and reported as failed)
// when that column's add or copy failed in the same run, so that no values
// are lost.
void pAtualizaFB(TZQuery &qryAtuBD, TMarcaAtualizacao &frmParametros);

// The message of a failed step.
QString MensagemErroPasso(int passo, const QString &texto);
// The message of a step left out because its query listed rows that it
// would refuse (a unique constraint over repeated values): those rows and
// what to do with them, in place of the statement's failure.
QString MensagemImpedimentosPasso(int passo, const QStringList &impedimentos, const QString &texto);
