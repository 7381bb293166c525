-- SPDX-License-Identifier: GPL-3.0-or-later
-- The rights of the class's roles, granted afresh by every set-up after the schema is brought
-- to its version: only the database's own roles connect; teachers work on the tables under
-- row-level security; the student role has no table at all, only the station functions.
-- @database@, @owner@, @teachers@ and @student@ are quoted by the set-up.

REVOKE CONNECT ON DATABASE @database@ FROM PUBLIC;
GRANT CONNECT ON DATABASE @database@ TO @teachers@, @student@;

REVOKE ALL ON SCHEMA zachet FROM PUBLIC;
GRANT USAGE ON SCHEMA zachet TO @teachers@, @student@;

REVOKE ALL ON ALL TABLES IN SCHEMA zachet FROM PUBLIC, @teachers@, @student@;
GRANT SELECT ON zachet.schema_info, zachet.settings TO @teachers@;
GRANT SELECT, INSERT, UPDATE, DELETE ON zachet.rooms TO @teachers@;
-- A publication's time is the server's own (the stations' current publication goes by it), and
-- of a stored publication a teacher changes only whether it is open.
GRANT SELECT, DELETE ON zachet.publications TO @teachers@;
GRANT INSERT (id, room, owner, test_name, questions_per_student, low, high, open, station_copy),
    UPDATE (open) ON zachet.publications TO @teachers@;
GRANT SELECT, INSERT, UPDATE, DELETE ON zachet.publication_questions TO @teachers@;
GRANT SELECT, UPDATE, DELETE ON zachet.sessions TO @teachers@;
GRANT SELECT, DELETE ON zachet.session_answers TO @teachers@;
GRANT SELECT ON zachet.progress TO @teachers@;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zachet FROM PUBLIC, @teachers@, @student@;
GRANT EXECUTE ON FUNCTION zachet.schema_version() TO @teachers@, @student@;
GRANT EXECUTE ON FUNCTION zachet.grade_for(int, int, int[], int[]) TO @teachers@;
GRANT EXECUTE ON FUNCTION zachet.station_current() TO @student@;
GRANT EXECUTE ON FUNCTION zachet.station_publication(text) TO @student@;
GRANT EXECUTE ON FUNCTION
    zachet.submit_session(text, text, text, text, text, text, text, int[], int[])
    TO @student@;
GRANT EXECUTE ON FUNCTION zachet.report_progress(text, bytea) TO @student@;
