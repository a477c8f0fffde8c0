// A file written whole or not at all, by one run at a time: the writer
// writes "<name>.tmp" beside it, held under a lock, and the file takes its
// name only when it is complete; a second run of the same name while the
// first writes is refused; a run that stops (an error, or the process
// killed) leaves an earlier file of that name as it was, and the next start
// of a file in that folder removes what it left.
// Failures raise std::runtime_error with a Portuguese message naming the path.
//
//   FisUtil::TArquivoTemporario arquivo;
//   arquivo.Inicia(u"/tmp/efd.txt"_s);           // "/tmp/efd.txt.tmp" created empty
//   write(arquivo.Temporario());                  // the lines go there
//   arquivo.Conclui();                            // now "/tmp/efd.txt"; or arquivo.Descarta()
#pragma once

#include <QString>

namespace FisUtil {

class TArquivoTemporario {
public:
    TArquivoTemporario() = default;
    // A run left unfinished leaves no temporary behind.
    ~TArquivoTemporario() { Descarta(); }
    TArquivoTemporario(const TArquivoTemporario &) = delete;
    TArquivoTemporario &operator=(const TArquivoTemporario &) = delete;

    // Starts a file of that name: its temporary is created empty (a stale
    // one of a stopped run replaced) and held until the end; the temporaries
    // of the folder that stopped runs left (a fiscal file's start, or an empty
    // "<x>.txt.tmp"; held by no run) are removed. One run a name at a time:
    // while another run (a thread, another copy of the program, another
    // computer on a shared folder) writes a file of that name, this one is
    // refused naming it, nothing touched. A folder that cannot be written
    // raises.
    void Inicia(const QString &nomeFinal);
    // The name the writer writes to while the file is being written.
    QString Temporario() const { return fFinal.isEmpty() ? QString() : fFinal + QStringLiteral(".tmp"); }
    const QString &Final() const { return fFinal; }
    bool Ativo() const { return fAtivo; }

    // The temporary takes the file's name, replacing an earlier file; a
    // failure raises and keeps both.
    void Conclui();
    // Removes the temporary of an unfinished file; never raises.
    void Descarta() noexcept;

private:
    QString fFinal;
    bool fAtivo = false;
    int fTrava = -1; // the temporary, held open under a lock while the file is written
};

// The reason of a system error code (errno) in Portuguese, naming the folder
// of `caminho` where the reason concerns it: "sem permissão de gravação na pasta \"/x\"".
QString MotivoFalhaArquivo(int erro, const QString &caminho);

} // namespace FisUtil
