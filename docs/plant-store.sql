-- Ostrevan Scanner: the plant's store of every outcome and every acknowledged failure of
-- every station (PostgreSQL 12 or later).
--
-- This file is the schema itself: the stations carry it compiled in and run it, under the
-- same lock, whenever the database is at an older version than theirs and their login may
-- create tables. An administrator who keeps that right from the stations runs it alone,
-- once per version, as the database's owner:
--
--     psql "service=ostrevan_admin" --set ON_ERROR_STOP=1 --file plant-store.sql
--
-- and gives the stations' role what they use:
--
--     GRANT SELECT ON ostrevan_schema_version TO ostrevan_station;
--     GRANT SELECT, INSERT ON outcomes, acknowledgements, sign_ins TO ostrevan_station;
--
-- Every statement may run again: the file run twice, or by two stations at once, or on a
-- database already at its version, changes nothing. A later version adds its statements
-- below, in the same form, and raises the version it inserts at the end.
--
-- Rows are never changed once written. A station sends each row until the store has it,
-- and a row it sends again (a commit whose answer the network lost) is skipped by its id.

BEGIN;

-- Stations that start at once take turns here. The key is "ostrevan" in ASCII.
SELECT pg_advisory_xact_lock(8030890595209077102);

CREATE TABLE IF NOT EXISTS ostrevan_schema_version (
    version integer PRIMARY KEY,
    applied_utc timestamptz NOT NULL DEFAULT now()
);

-- One processed scan.
CREATE TABLE IF NOT EXISTS outcomes (
    id uuid PRIMARY KEY,
    -- The station's name: its host name unless the plant set one.
    station text NOT NULL,
    app_version text NOT NULL,
    -- The scanned text, trimmed; the serial and order numbers from it, empty when it has none.
    label text NOT NULL,
    serial_number text NOT NULL,
    order_number text NOT NULL,
    passed boolean NOT NULL,
    -- The message the operator saw, and the report text the label was found in.
    status_text text NOT NULL,
    found_text text NOT NULL,
    -- When the verdict was reached, and the station's offset from UTC at that moment.
    time_utc timestamptz NOT NULL,
    utc_offset_seconds integer NOT NULL,
    -- The test report the verdict was reached on: empty path and nulls when none was read.
    report_path text NOT NULL,
    report_size bigint,
    report_modified_utc timestamptz,
    report_sha256 bytea,
    -- When the plant's store received the row.
    received_utc timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS outcomes_serial_number_time ON outcomes (serial_number, time_utc);
CREATE INDEX IF NOT EXISTS outcomes_order_number_time ON outcomes (order_number, time_utc);
CREATE INDEX IF NOT EXISTS outcomes_label ON outcomes (label);
CREATE INDEX IF NOT EXISTS outcomes_time ON outcomes (time_utc);
CREATE INDEX IF NOT EXISTS outcomes_station_time ON outcomes (station, time_utc);
-- Searches for a part of a label read every row. Where they are frequent and the pg_trgm
-- extension is installed, an administrator may add:
--     CREATE INDEX outcomes_label_trigram ON outcomes USING gin (label gin_trgm_ops);

-- A failure the fail latch held the station for, and who released it.
CREATE TABLE IF NOT EXISTS acknowledgements (
    id uuid PRIMARY KEY,
    station text NOT NULL,
    app_version text NOT NULL,
    -- When it was acknowledged, and the station's offset from UTC at that moment.
    time_utc timestamptz NOT NULL,
    utc_offset_seconds integer NOT NULL,
    -- The failed unit's label and when its verdict was reached.
    failed_label text NOT NULL,
    failed_at_utc timestamptz,
    reason text NOT NULL,
    -- "code" (the acknowledgement barcode was scanned) or "button".
    acknowledged_by text NOT NULL,
    -- Scans kept, unchecked, while the station was held.
    waiting_scans integer NOT NULL,
    received_utc timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS acknowledgements_failed_label ON acknowledgements (failed_label);
CREATE INDEX IF NOT EXISTS acknowledgements_time ON acknowledgements (time_utc);
CREATE INDEX IF NOT EXISTS acknowledgements_station_time ON acknowledgements (station, time_utc);

INSERT INTO ostrevan_schema_version (version) VALUES (1) ON CONFLICT (version) DO NOTHING;

-- Version 2: where each scan came from: "wedge" (a keyboard-wedge scanner's keys), "typed"
-- (keys at a hand's pace), "paste", "camera" or "serial" (a scanner on a serial port). The rows
-- made before, and those of stations not yet updated, read "unknown". A constant default adds
-- the column without rewriting the table.
ALTER TABLE outcomes ADD COLUMN IF NOT EXISTS origin text NOT NULL DEFAULT 'unknown';

INSERT INTO ostrevan_schema_version (version) VALUES (2) ON CONFLICT (version) DO NOTHING;

-- Version 3: the operator signed in at each outcome and acknowledgement (NULL in the rows
-- stored before: nobody was recorded), and every sign-in and sign-out.
ALTER TABLE outcomes ADD COLUMN IF NOT EXISTS operator_id text;
ALTER TABLE acknowledgements ADD COLUMN IF NOT EXISTS operator_id text;
CREATE INDEX IF NOT EXISTS outcomes_operator_time ON outcomes (operator_id, time_utc);

CREATE TABLE IF NOT EXISTS sign_ins (
    id uuid PRIMARY KEY,
    station text NOT NULL,
    app_version text NOT NULL,
    time_utc timestamptz NOT NULL,
    utc_offset_seconds integer NOT NULL,
    operator_id text NOT NULL,
    -- "sign-in" or "sign-out".
    event text NOT NULL CHECK (event IN ('sign-in', 'sign-out')),
    -- "badge", "typed" (the sign-in card), "idle" (signed out after the idle time) or "button".
    how text NOT NULL,
    received_utc timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS sign_ins_operator_time ON sign_ins (operator_id, time_utc);
CREATE INDEX IF NOT EXISTS sign_ins_station_time ON sign_ins (station, time_utc);

INSERT INTO ostrevan_schema_version (version) VALUES (3) ON CONFLICT (version) DO NOTHING;

COMMIT;
