#pragma once

#include <QString>

// The rules for the values that come into the program through many doors
// (a key typed in a window, a command's option, an exchange file, a row of
// the suite's tables read by a run). Each kind of value has one rule here,
// and every door asks it: a value that breaks it is refused or listed with
// the rule, never trimmed or rewritten in silence.
namespace regras
{

// The value between double quotes, each control character named
// (<TAB>, <CR>, <LF>, <NUL>, <ESC>, <DEL>, <U+0001>...): blanks at either
// end and odd characters can be seen in a message or a listing.
QString visivel(const QString &valor);

// Why `codigo` cannot be a SIOPE code whatever the list says: empty, a
// control character, a blank at the start, at the end or inside. Empty
// when it passes. The text names the code as `visivel` shows it.
QString motivoTextoCodigo(const QString &codigo);

// Why `linha` is not a SIOPE sheet line (SIOPE_TIPO.CAMPO_PLANILHA): it
// must be a positive whole number written with digits only (CHAR columns
// arrive padded: trailing blanks are the column's, not the value's).
// Empty when it is one.
QString motivoLinhaPlanilha(const QString &linha);

// A name or description written into a file (import file, INI files,
// data packets): every control character becomes a blank, so that it can
// neither start a line, key or record of its own nor reach the file raw.
QString nomeEmArquivo(QString nome);

} // namespace regras
