#!/usr/bin/env bash
# A Firebird server of the tests' own on loopback. Everything it uses lives
# in DIR: its configuration (FIREBIRD), a security database of its own with
# the suite's user, its lock folder (FIREBIRD_LOCK), its log and pid file;
# it listens on a free port (SIOPE_TEST_PORT to choose one). A server that
# someone else started, on 3050 or anywhere, is never used nor stopped.
#   scripts/firebird-server.sh start DIR   prints the address for SIOPE_TEST_SERVER (localhost/PORT)
#   scripts/firebird-server.sh stop DIR    stops only the server started in DIR
set -euo pipefail
action=${1:-}
DIR=${2:-}
if [ -z "$DIR" ] || { [ "$action" != start ] && [ "$action" != stop ]; }; then
  echo "Uso: $0 start|stop PASTA" >&2
  exit 2
fi
DIR=$(mkdir -p "$DIR" && cd "$DIR" && pwd)
PIDFILE=$DIR/firebird.pid
USER_NAME=${SIOPE_DB_USER:-PKXLEXW5}
USER_PASSWORD=${SIOPE_DB_PASSWORD:-mobr}
SERVER=/usr/sbin/firebird

answering() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The server of this folder: the pid file's process, if it is a Firebird
# server whose lock folder is this one.
own_server() {
  [ -f "$PIDFILE" ] || return 1
  local pid
  pid=$(cat "$PIDFILE")
  [ -r "/proc/$pid/environ" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "FIREBIRD_LOCK=$DIR/lock" || return 1
  echo "$pid"
}

case "$action" in
start)
  if pid=$(own_server); then
    cat "$DIR/address"
    exit 0
  fi
  msg=$(find /usr/lib -path '*/firebird/3.0/firebird.msg' -print -quit 2>/dev/null)
  [ -n "$msg" ] || { echo "Firebird 3.0 não instalado (scripts/install-deps.sh)" >&2; exit 1; }
  system_root=$(dirname "$msg")
  # A restart keeps its port (tests stop and start the server under a
  # connection); 3051 stays free for the tests that need a port with no server.
  port=${SIOPE_TEST_PORT:-$(cat "$DIR/port" 2>/dev/null || true)}
  if [ -z "$port" ]; then
    for p in $(seq 3100 3199); do answering "$p" || { port=$p; break; }; done
  fi
  [ -n "$port" ] || { echo "Nenhuma porta livre entre 3100 e 3199" >&2; exit 1; }
  echo "$port" >"$DIR/port"
  echo "Servidor Firebird dos testes: porta $port, pasta $DIR" >&2

  # Configuration: the system's files, but our own firebird.conf and aliases.
  if [ ! -d "$DIR/root" ]; then
    mkdir -p "$DIR/root/intl" "$DIR/lock"
    for f in "$system_root"/*; do
      case "$(basename "$f")" in
      firebird.conf|databases.conf|intl) ;;
      *) ln -s "$f" "$DIR/root/" ;;
      esac
    done
    # The character sets module is looked up under the root by its own
    # path: a link to it is not found, a copy is.
    cp "$system_root"/intl/* "$DIR/root/intl/"
  fi
  cat >"$DIR/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $DIR/security3.fdb
UdfAccess = None
CONF
  echo "security.db = $DIR/security3.fdb" >"$DIR/root/databases.conf"
  export FIREBIRD=$DIR/root FIREBIRD_LOCK=$DIR/lock

  # The server holds its security database exclusively: the user first.
  if [ ! -f "$DIR/security3.fdb" ]; then
    echo "CREATE DATABASE '$DIR/security3.fdb' USER 'SYSDBA';" | isql-fb -q >/dev/null
  fi
  echo "CREATE OR ALTER USER $USER_NAME PASSWORD '$USER_PASSWORD' USING PLUGIN Srp; COMMIT;" |
    isql-fb -q -user SYSDBA "$DIR/security3.fdb" >/dev/null

  "$SERVER" >"$DIR/firebird.log" 2>&1 &
  echo $! >"$PIDFILE"
  for _ in $(seq 50); do
    if answering "$port"; then
      echo "localhost/$port" | tee "$DIR/address"
      exit 0
    fi
    sleep 0.2
  done
  echo "O servidor Firebird não respondeu na porta $port (veja $DIR/firebird.log)" >&2
  exit 1
  ;;
stop)
  pid=$(own_server) || { rm -f "$PIDFILE"; exit 0; }
  rm -f "$PIDFILE"
  kill "$pid" 2>/dev/null || exit 0
  # The server may wait on its attachments; a test server need not.
  for _ in $(seq 25); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.2; done
  kill -9 "$pid" 2>/dev/null || true
  ;;
esac
