#pragma once

#include <QString>
#include <memory>

namespace config {

// An INI file read once, as the suite's Windows modules read it: section and
// key names match without regard to case, blanks around a value and one pair
// of enclosing quotes are dropped, and a key given twice keeps its first
// value. Values are UTF-8 when they are valid UTF-8, else Windows-1252.
// A missing or unreadable file reads as a file without keys.
class ArquivoIni
{
public:
    explicit ArquivoIni(const QString &caminho);
    ~ArquivoIni();
    ArquivoIni(const ArquivoIni &) = delete;
    ArquivoIni &operator=(const ArquivoIni &) = delete;

    bool existe() const;
    bool temChave(const QString &secao, const QString &chave) const;
    QString valor(const QString &secao, const QString &chave, const QString &padrao = {}) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace config
