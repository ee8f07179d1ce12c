#!/usr/bin/env bash
# Starts a Firebird server on loopback (port 3050) for the server-mode tests,
# with the suite's database user. Prints nothing when one already answers.
#   scripts/firebird-server.sh start|stop
set -euo pipefail
action=${1:-start}
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
PIDFILE=${TMPDIR:-/tmp}/siope-firebird.pid
USER_NAME=${SIOPE_DB_USER:-PKXLEXW5}
USER_PASSWORD=${SIOPE_DB_PASSWORD:-mobr}

answering() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$action" in
start)
  answering && exit 0
  # The server holds the security database exclusively: create the user first.
  echo "CREATE OR ALTER USER $USER_NAME PASSWORD '$USER_PASSWORD' USING PLUGIN Srp; COMMIT;" |
    isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
  /usr/sbin/firebird >/dev/null 2>&1 &
  echo $! >"$PIDFILE"
  for _ in $(seq 50); do answering && exit 0; sleep 0.2; done
  echo "O servidor Firebird não respondeu na porta 3050" >&2
  exit 1
  ;;
stop)
  [ -f "$PIDFILE" ] || exit 0
  pid=$(cat "$PIDFILE")
  rm -f "$PIDFILE"
  kill "$pid" 2>/dev/null || exit 0
  # The server may wait on its attachments; a test server need not.
  for _ in $(seq 25); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.2; done
  kill -9 "$pid" 2>/dev/null || true
  for _ in $(seq 25); do answering || exit 0; sleep 0.2; done
  echo "O servidor Firebird não parou" >&2
  exit 1
  ;;
esac
