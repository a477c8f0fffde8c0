// The output file of a SPED generator, written whole or not at all: the
// blocks are appended to "<name>.tmp" beside it, and the file takes its
// name only when 9999 is in it; a generation that stops removes the
// temporary and leaves an earlier file of that name as it was. Made for
// the SPED generators, with nothing of either.
//
//   SpedArquivo::TArquivoTemporario arquivo;
//   arquivo.Inicia(u"/tmp/efd.txt"_s);           // a stale "/tmp/efd.txt.tmp" removed
//   bloco.SetNomeArquivo(arquivo.Temporario());   // the blocks write there
//   arquivo.Conclui();                            // now "/tmp/efd.txt"; or arquivo.Descarta()
#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

namespace SpedArquivo {

class TArquivoTemporario {
public:
    TArquivoTemporario() = default;
    // A generation left unfinished leaves no temporary behind.
    ~TArquivoTemporario() { Descarta(); }
    TArquivoTemporario(const TArquivoTemporario &) = delete;
    TArquivoTemporario &operator=(const TArquivoTemporario &) = delete;

    // Starts a file of that name: its temporary is removed if a stopped
    // generation left one.
    void Inicia(const QString &nomeFinal)
    {
        Descarta();
        fFinal = nomeFinal;
        fAtivo = true;
        Remove(Temporario());
    }
    // The name the blocks write to while the file is being written.
    QString Temporario() const { return fFinal.isEmpty() ? QString() : fFinal + QStringLiteral(".tmp"); }
    const QString &Final() const { return fFinal; }
    bool Ativo() const { return fAtivo; }

    // The temporary takes the file's name, replacing an earlier file; a
    // failure raises std::filesystem::filesystem_error and keeps both.
    void Conclui()
    {
        if (!fAtivo)
            return;
        std::filesystem::rename(Caminho(Temporario()), Caminho(fFinal));
        fAtivo = false;
    }
    // Removes the temporary of an unfinished file; never raises.
    void Descarta() noexcept
    {
        if (!fAtivo)
            return;
        fAtivo = false;
        Remove(Temporario());
    }

private:
    static std::filesystem::path Caminho(const QString &name) { return std::filesystem::path(name.toStdU16String()); }
    static void Remove(const QString &name) noexcept
    {
        std::error_code ec;
        std::filesystem::remove(Caminho(name), ec);
    }

    QString fFinal;
    bool fAtivo = false;
};

} // namespace SpedArquivo
