#!/usr/bin/env bash
# Writes the manual page (section 1, compressed as Debian wants) and the
# bash completion of siope-gerador from the program's own help: "--help"
# gives the commands and the global options, "COMANDO --help" the options of
# each command, so neither can drift from the program.
#   packaging/gerar-da-ajuda.sh PROGRAMA VERSAO DATA MANUAL.1.gz COMPLETAR
# DATA (YYYY-MM-DD) is the date the manual shows.
set -euo pipefail
programa=$1 versao=$2 data=$3 manual=$4 completar=$5
# The commands need no display, nor the user's settings.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset SIOPE_PASTA
geral=$("$programa" --help)

# "  gerar   gera o arquivo..." under "Comandos:" -> "gerar<US>gera o arquivo..."
S=$'\x1f' # field separator: never in a help text, and not blank, so empty fields stay
comandos=$(awk -v S="$S" '/^Comandos:/ { dentro = 1; next } dentro && /^$/ { exit }
                dentro { nome = $1; sub(/^ *[^ ]+ +/, ""); print nome S $0 }' <<<"$geral")
[ -n "$comandos" ] || { echo "gerar-da-ajuda.sh: nenhum comando na ajuda do programa" >&2; exit 1; }

# One help text as records, one a line, fields apart by S:
#   D text                   description, before the first list ("" = new paragraph)
#   O names value text       an option ("-h, --help"; value "<N>", "FICHA..." or "")
#   A name text              a positional argument
#   N text                   a note after the lists
# An entry is a line indented by two spaces ("  --saida <ARQUIVO>  Arquivo ..."),
# its text starting after two or more spaces; deeper lines continue the text.
# The usage line (first) and the general help's command list are skipped.
registros() {
  awk -v S="$S" '
    function sai() { if (tipo != "") print tipo S campos S texto; tipo = "" }
    NR == 1 && /^(Uso|Usage):/ { next }
    /^[^ ]+:$/ { sai(); secao = $0; listas = 1; next }
    /^  [^ ]/ {
      sai(); listas = 1; s = substr($0, 3); i = match(s, /  +/)
      nome = i ? substr(s, 1, i - 1) : s; texto = i ? substr(s, i + RLENGTH) : ""
      if (nome ~ /^-/) {
        match(nome, /^-[^ ,]+(, -[^ ,]+)*/); valor = substr(nome, RLENGTH + 2)
        tipo = "O"; campos = substr(nome, 1, RLENGTH) S valor
      } else if (secao ~ /^(Argumentos|Arguments):/) { tipo = "A"; campos = nome }
      next }
    /^   / && tipo != "" { t = $0; sub(/^ +/, "", t); texto = texto " " t; next }
    { sai() }
    /^$/ { if (!listas) print "D" S ""; next }
    { print (listas ? "N" : "D") S $0 }
    END { sai() }'
}

# Text for roff: backslashes escaped, a leading dot or quote made literal,
# every "-" a minus sign (options are typed with it).
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

# A command's records as roff: its description, arguments, options, notes.
# A paragraph break is written only before the text it separates.
roff_registros() {
  local quebra=0 anterior=
  while IFS=$S read -r tipo a b c; do
    case $tipo in
    D) if [ -z "$a" ]; then quebra=1; else
         [ $quebra = 0 ] || echo ".PP"; quebra=0; roff <<<"$a"; fi ;;
    A) echo ".TP"; echo "\\fI$(roff <<<"$a")\\fR"; roff <<<"$b" ;;
    O) echo ".TP"; echo "\\fB$(roff <<<"$a")\\fR${b:+ \\fI$(roff <<<"$b")\\fR}"; roff <<<"$c" ;;
    N) [ "$anterior" = N ] || echo ".PP"; roff <<<"$a" ;;
    esac
    anterior=$tipo
  done
}

manual_tmp=$(mktemp)
completar_tmp=$(mktemp)
trap 'rm -f "$manual_tmp" "$completar_tmp"' EXIT
{
  echo ".\\\" Gerada na compilação a partir de \"siope-gerador --help\" e da ajuda de cada comando."
  echo ".TH SIOPE\\-GERADOR 1 \"$data\" \"siope\\-gerador $versao\" \"Comandos do usuário\""
  echo ".SH NOME"
  echo "siope\\-gerador \\- gera o arquivo de importação do SIOPE a partir das bases da suíte de contabilidade"
  echo ".SH SINOPSE"
  awk '/^(Uso|Usage):/ { sub(/^[^:]*: */, ""); print; next } /^ +siope-gerador/ { sub(/^ +/, ""); print; next } /^$/ { exit }' \
      <<<"$geral" | roff | sed -e '1!s/^/.br\n/'
  echo ".SH DESCRIÇÃO"
  echo "Sem comando, abre o módulo desktop (janelas). Com um comando, trabalha no terminal,"
  echo "para scripts e para quem prefere a linha de comando."
  echo ".SH OPÇÕES GERAIS"
  # "--pasta DIR      pasta onde ..." lines of the general help, continued by indented ones.
  awk -v S="$S" '/^--/ { if (n) print linha; n = 1; i = match($0, /  +/)
                         linha = substr($0, 1, i - 1) S substr($0, i + RLENGTH); next }
       /^   / && n { t = $0; sub(/^ +/, "", t); linha = linha " " t; next }
       { if (n) print linha; n = 0 } END { if (n) print linha }' <<<"$geral" |
    while IFS=$S read -r nome texto; do
      echo ".TP"; echo "\\fB$(roff <<<"$nome")\\fR"; roff <<<"$texto"
    done
  echo ".SH COMANDOS"
  while IFS=$S read -r comando resumo; do
    ajuda=$("$programa" "$comando" --help)
    echo ".SS \"$(roff <<<"$comando")\""
    uso=$(head -n1 <<<"$ajuda" | sed -E 's/^[^ ]+ +[^ ]+ +[^ ]+ *//')
    echo "\\fBsiope\\-gerador\\fR [\\fB\\-\\-pasta\\fR \\fIDIR\\fR] \\fB$(roff <<<"$comando")\\fR $(roff <<<"$uso")"
    echo ".PP"
    registros_comando=$(registros <<<"$ajuda")
    # The general help's one-line summary, when the command has no description.
    awk -F"$S" '$1 == "D" && $2 != "" { d = 1 } END { exit !d }' <<<"$registros_comando" ||
      echo "$(roff <<<"$resumo")."
    roff_registros <<<"$registros_comando"
  done <<<"$comandos"
  echo ".SH AMBIENTE"
  echo ".TP"
  echo ".B SIOPE_PASTA"
  echo "pasta onde está o TAVU.INI quando \\fB\\-\\-pasta\\fR não é dada."
  echo ".SH ARQUIVOS"
  echo ".TP"
  echo ".I /usr/share/siope\\-gerador"
  echo "esquema, dados e listas de códigos da instalação de exemplo (\\fBamostra\\fR)."
  echo ".SH VEJA TAMBÉM"
  echo "\\fBisql\\-fb\\fR(1)"
} >"$manual_tmp"
gzip -9n <"$manual_tmp" >"$manual"

# The completion: the commands, then the options of the command typed; after
# an option that takes a value, and for the command's own arguments, files.
lista() { tr ',' '\n' | sed -e 's/^ *//' -e '/^$/d' | paste -sd "$1"; }
{
  echo "# bash completion for siope-gerador, generated from its help."
  echo "_siope_gerador()"
  echo "{"
  echo "    local cur prev words cword"
  echo "    _init_completion || return"
  echo "    local i comando="
  echo "    for ((i = 1; i < cword; i++)); do"
  echo "        case \${words[i]} in"
  echo "        --pasta) ((i++)) ;;"
  echo "        -*) ;;"
  echo "        *) comando=\${words[i]}; break ;;"
  echo "        esac"
  echo "    done"
  echo "    local opcoes valores"
  echo "    case \$comando in"
  echo "    '')"
  echo "        opcoes=\"$(cut -d"$S" -f1 <<<"$comandos" | paste -sd ' ') --pasta --help --version\""
  echo "        valores='--pasta' ;;"
  while IFS=$S read -r comando resumo; do
    registros_comando=$("$programa" "$comando" --help | registros)
    echo "    $comando)"
    echo "        opcoes=\"$(awk -F"$S" '$1 == "O" { print $2 }' <<<"$registros_comando" | lista ' ')\""
    echo "        valores='$(awk -F"$S" '$1 == "O" && $3 != "" { print $2 }' <<<"$registros_comando" | lista '|')' ;;"
  done <<<"$comandos"
  echo "    *) return ;;"
  echo "    esac"
  echo "    if [[ \$prev == --pasta ]]; then"
  echo "        _filedir -d"
  echo "    elif [[ -n \$valores && \$prev == @(\$valores) ]]; then"
  echo "        _filedir"
  echo "    elif [[ \$cur == -* || -z \$comando ]]; then"
  echo "        COMPREPLY=(\$(compgen -W \"\$opcoes\" -- \"\$cur\"))"
  echo "    else"
  echo "        _filedir"
  echo "    fi"
  echo "} &&"
  echo "    complete -F _siope_gerador siope-gerador"
} >"$completar_tmp"
cp "$completar_tmp" "$completar"
