#!/usr/bin/env bash
# Throwaway PostgreSQL 15 and MariaDB 10.11 servers on 127.0.0.1 for the results-database tests.
# Source it, then call vorna_db_start: both servers run in a temporary folder on free ports with
# the user "vorna" and a random password, and the tests find them through
#   VORNA_PG_PORT, VORNA_MYSQL_PORT, VORNA_DB_USER, VORNA_DB_PASSWORD.
# vorna_db_stop stops both and removes the folder; it is safe to call more than once.
# vorna_db_halt pg|my stops one of them and keeps its data; vorna_db_resume pg|my starts it again
# on the same port (the tests of a server that goes away in the middle of a save).
# Run by itself ("bash scripts/db-servers.sh COMMAND ...") it starts the servers, runs the
# command with that environment and stops them afterwards, also when the command fails.
# "bash scripts/db-servers.sh --detached FILE [pg|my]" starts a pair (or one server) of its own
# and leaves it running: FILE (readable by its owner only) gets the variables above and
# VORNA_DB_DIR, one NAME=VALUE a line. With those variables in the environment,
# "--halt pg|my", "--resume pg|my" and "--stop" act on that pair.
vorna_db_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

vorna_db_free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

vorna_db_run_pg() {
  vorna_db_sudo runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$VORNA_DB_DIR/pg" -w \
    -l "$VORNA_DB_DIR/pgsock/pg.log" \
    -o "-p $VORNA_PG_PORT -k $VORNA_DB_DIR/pgsock -c listen_addresses=127.0.0.1" start >/dev/null || {
    cat "$VORNA_DB_DIR/pgsock/pg.log" >&2
    return 1
  }
}

# MariaDB in the background, its output in my.log; returns once it answers on its socket.
vorna_db_run_my() {
  vorna_db_sudo mariadbd --user=root --datadir="$VORNA_DB_DIR/my" --socket="$VORNA_DB_DIR/my.sock" \
    --port="$VORNA_MYSQL_PORT" --bind-address=127.0.0.1 --pid-file="$VORNA_DB_DIR/my.pid" \
    --skip-name-resolve </dev/null >>"$VORNA_DB_DIR/my.log" 2>&1 &
  for _ in $(seq 1 300); do
    if vorna_db_sudo mariadb --socket="$VORNA_DB_DIR/my.sock" -uroot -e 'SELECT 1' >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  cat "$VORNA_DB_DIR/my.log" >&2
  return 1
}

vorna_db_halt_my() {
  [ -f "$VORNA_DB_DIR/my.pid" ] || return 0
  local pid
  pid=$(cat "$VORNA_DB_DIR/my.pid" 2>/dev/null) || return 0
  vorna_db_sudo kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 300); do
    vorna_db_sudo kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

vorna_db_halt() {
  case "$1" in
  pg) vorna_db_sudo runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$VORNA_DB_DIR/pg" -m fast -w stop \
    >/dev/null ;;
  my) vorna_db_halt_my ;;
  *) echo "vorna_db_halt: pg or my, not '$1'" >&2; return 2 ;;
  esac
}

vorna_db_resume() {
  case "$1" in
  pg) vorna_db_run_pg ;;
  my) vorna_db_run_my ;;
  *) echo "vorna_db_resume: pg or my, not '$1'" >&2; return 2 ;;
  esac
}

vorna_db_stop() {
  if [ -n "${VORNA_DB_DIR:-}" ] && [ -d "$VORNA_DB_DIR" ]; then
    if [ -f "$VORNA_DB_DIR/pg/postmaster.pid" ]; then
      vorna_db_sudo runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$VORNA_DB_DIR/pg" -m fast -w stop \
        >/dev/null 2>&1 || true
    fi
    if [ -f "$VORNA_DB_DIR/my.pid" ]; then
      vorna_db_sudo kill "$(cat "$VORNA_DB_DIR/my.pid")" 2>/dev/null || true
      for _ in $(seq 1 100); do
        [ -f "$VORNA_DB_DIR/my.pid" ] || break
        vorna_db_sudo kill -0 "$(cat "$VORNA_DB_DIR/my.pid" 2>/dev/null)" 2>/dev/null || break
        sleep 0.1
      done
    fi
    vorna_db_sudo rm -rf "$VORNA_DB_DIR"
  fi
  unset VORNA_DB_DIR VORNA_PG_PORT VORNA_MYSQL_PORT VORNA_DB_USER VORNA_DB_PASSWORD
}

# vorna_db_start [pg|my]: both servers, or only the one named.
vorna_db_start() {
  local pgbin=/usr/lib/postgresql/15/bin
  local which=${1:-both}
  VORNA_DB_DIR=$(mktemp -d /tmp/vorna-db.XXXXXX)
  chmod 755 "$VORNA_DB_DIR"
  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  VORNA_PG_PORT=$(vorna_db_free_port)
  VORNA_MYSQL_PORT=$(vorna_db_free_port)

  if [ "$which" != my ]; then
    # PostgreSQL refuses to run as root: its folder belongs to "postgres". The password reaches
    # initdb through a file only that user can read, never through the command line.
    mkdir "$VORNA_DB_DIR/pg" "$VORNA_DB_DIR/pgsock"
    vorna_db_sudo chown postgres:postgres "$VORNA_DB_DIR/pg" "$VORNA_DB_DIR/pgsock"
    vorna_db_sudo chmod 700 "$VORNA_DB_DIR/pg"
    printf '%s\n' "$password" | vorna_db_sudo install -m 600 -o postgres /dev/stdin "$VORNA_DB_DIR/pgpw"
    vorna_db_sudo runuser -u postgres -- "$pgbin/initdb" -D "$VORNA_DB_DIR/pg" -U vorna --auth=scram-sha-256 \
      --pwfile="$VORNA_DB_DIR/pgpw" >"$VORNA_DB_DIR/pg-init.log" 2>&1 || {
      cat "$VORNA_DB_DIR/pg-init.log" >&2
      vorna_db_stop
      return 1
    }
    vorna_db_sudo rm -f "$VORNA_DB_DIR/pgpw"
    vorna_db_run_pg || {
      vorna_db_stop
      return 1
    }
  fi

  if [ "$which" != pg ]; then
    # MariaDB runs as root; its root logs in over the socket, which creates the test user.
    vorna_db_sudo mariadb-install-db --user=root --datadir="$VORNA_DB_DIR/my" --auth-root-authentication-method=socket \
      >"$VORNA_DB_DIR/my-init.log" 2>&1 || {
      cat "$VORNA_DB_DIR/my-init.log" >&2
      vorna_db_stop
      return 1
    }
    vorna_db_run_my || {
      vorna_db_stop
      return 1
    }
    # The statement goes through standard input, so the password never shows in a process list.
    vorna_db_sudo mariadb --socket="$VORNA_DB_DIR/my.sock" -uroot <<SQL || { vorna_db_stop; return 1; }
CREATE USER 'vorna'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'vorna'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  fi

  export VORNA_DB_DIR VORNA_PG_PORT VORNA_MYSQL_PORT VORNA_DB_USER=vorna
  export VORNA_DB_PASSWORD=$password
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
  --detached)
    vorna_db_start "${3:-both}"
    (
      umask 077
      printf 'VORNA_DB_DIR=%s\nVORNA_PG_PORT=%s\nVORNA_MYSQL_PORT=%s\nVORNA_DB_USER=vorna\nVORNA_DB_PASSWORD=%s\n' \
        "$VORNA_DB_DIR" "$VORNA_PG_PORT" "$VORNA_MYSQL_PORT" "$VORNA_DB_PASSWORD" >"$2"
    )
    ;;
  --halt) vorna_db_halt "$2" ;;
  --resume) vorna_db_resume "$2" ;;
  --stop) vorna_db_stop ;;
  *)
    trap vorna_db_stop EXIT
    vorna_db_start
    "$@"
    ;;
  esac
fi
