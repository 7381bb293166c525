-- SPDX-License-Identifier: GPL-3.0-or-later
-- The class's schema at version 1, made from an empty schema zachet. Run by the set-up as the
-- owner role, so that the owner holds every table and function; @teachers@ and @student@ are
-- the database's roles, quoted by the set-up. The rights of the roles are granted afresh by
-- schema_rights.sql after every set-up.

CREATE TABLE zachet.schema_info (
    version int NOT NULL,
    oldest_program text NOT NULL
);

CREATE TABLE zachet.settings (
    retention_days int NOT NULL DEFAULT 0 CHECK (retention_days >= 0)
);
INSERT INTO zachet.settings DEFAULT VALUES;

-- The class's claim: which teacher publishes to a room now.
CREATE TABLE zachet.rooms (
    room text PRIMARY KEY,
    owner name NOT NULL DEFAULT session_user,
    teacher_id text,
    computer text,
    os_user text,
    since timestamptz,
    publication_id text
);

CREATE TABLE zachet.publications (
    id text PRIMARY KEY,
    room text NOT NULL,
    owner name NOT NULL DEFAULT session_user,
    test_name text NOT NULL,
    questions_per_student int NOT NULL CHECK (questions_per_student > 0),
    -- The ranges of right answers for the grades 5, 4, 3 and 2, in that order.
    low int[] NOT NULL CHECK (cardinality(low) = 4),
    high int[] NOT NULL CHECK (cardinality(high) = 4),
    open bool NOT NULL DEFAULT true,
    published_at timestamptz NOT NULL DEFAULT now(),
    -- What a station reads: the publication with placeholder keys.
    station_copy bytea NOT NULL
);

CREATE TABLE zachet.publication_questions (
    publication_id text NOT NULL REFERENCES zachet.publications ON DELETE CASCADE,
    owner name NOT NULL DEFAULT session_user,
    bank_number int NOT NULL CHECK (bank_number >= 1),
    question text NOT NULL,
    answers text[] NOT NULL CHECK (cardinality(answers) = 4),
    answer_count int NOT NULL,
    -- Bit k-1 set: bank answer k is right; 0 when no answer can be right.
    key int NOT NULL CHECK (key BETWEEN 0 AND 15),
    multi bool NOT NULL,
    -- False when the answer code names an answer twice ("113"), which is never counted right.
    countable bool NOT NULL DEFAULT true,
    picture text NOT NULL DEFAULT '',
    PRIMARY KEY (publication_id, bank_number)
);

CREATE TABLE zachet.sessions (
    id text PRIMARY KEY,
    publication_id text NOT NULL REFERENCES zachet.publications,
    owner name NOT NULL,
    room text NOT NULL,
    station_id text NOT NULL,
    computer text NOT NULL,
    student text NOT NULL,
    session_date text NOT NULL,
    statistics_date text NOT NULL,
    test_name text NOT NULL,
    grade text NOT NULL,
    right_count int NOT NULL,
    asked int NOT NULL,
    questions_per_student int NOT NULL,
    arrived_at timestamptz NOT NULL DEFAULT now(),
    aside bool NOT NULL DEFAULT false,
    aside_reason text,
    taken_at timestamptz
);
CREATE INDEX sessions_waiting ON zachet.sessions (owner) WHERE taken_at IS NULL;
CREATE INDEX sessions_publication ON zachet.sessions (publication_id);

CREATE TABLE zachet.session_answers (
    session_id text NOT NULL REFERENCES zachet.sessions ON DELETE CASCADE,
    owner name NOT NULL,
    position int NOT NULL,  -- in asking order, from 1
    bank_number int NOT NULL,
    question text NOT NULL,
    answers text[] NOT NULL,
    chosen int NOT NULL,  -- bank-order bits, as key
    key int NOT NULL,
    "right" bool NOT NULL,
    PRIMARY KEY (session_id, position)
);

CREATE TABLE zachet.progress (
    room text NOT NULL,
    station_id text NOT NULL,
    report bytea NOT NULL,
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (room, station_id)
);

-- Row-level security: a teacher sees and changes only its own rows (the owner bypasses it in
-- the station functions). Every teacher sees the rooms' claims, to name the holder. A room and
-- a question may name only the teacher's own publication, so that nobody adds questions to
-- another's test or sends stations to it; a publication goes only into a room the teacher
-- holds, so that nobody sends another's stations to his own test.
ALTER TABLE zachet.schema_info ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.settings ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.rooms ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.publications ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.publication_questions ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.sessions ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.session_answers ENABLE ROW LEVEL SECURITY;
ALTER TABLE zachet.progress ENABLE ROW LEVEL SECURITY;

CREATE POLICY teachers_read ON zachet.schema_info FOR SELECT TO @teachers@ USING (true);
CREATE POLICY teachers_read ON zachet.settings FOR SELECT TO @teachers@ USING (true);
CREATE POLICY teachers_read ON zachet.rooms FOR SELECT TO @teachers@ USING (true);
CREATE POLICY own_claim ON zachet.rooms FOR INSERT TO @teachers@
    WITH CHECK (owner = session_user AND (publication_id IS NULL OR
        publication_id IN (SELECT p.id FROM zachet.publications p WHERE p.owner = session_user)));
CREATE POLICY own_claim_change ON zachet.rooms FOR UPDATE TO @teachers@
    USING (owner = session_user) WITH CHECK (owner = session_user AND (publication_id IS NULL OR
        publication_id IN (SELECT p.id FROM zachet.publications p WHERE p.owner = session_user)));
CREATE POLICY own_claim_end ON zachet.rooms FOR DELETE TO @teachers@
    USING (owner = session_user);
CREATE POLICY own_rows ON zachet.publications TO @teachers@
    USING (owner = session_user) WITH CHECK (owner = session_user);
CREATE POLICY held_room ON zachet.publications AS RESTRICTIVE FOR INSERT TO @teachers@
    WITH CHECK (room IN (SELECT r.room FROM zachet.rooms r WHERE r.owner = session_user));
CREATE POLICY own_rows ON zachet.publication_questions TO @teachers@
    USING (owner = session_user) WITH CHECK (owner = session_user AND
        publication_id IN (SELECT p.id FROM zachet.publications p WHERE p.owner = session_user));
CREATE POLICY own_rows ON zachet.sessions TO @teachers@
    USING (owner = session_user) WITH CHECK (owner = session_user);
CREATE POLICY own_rows ON zachet.session_answers TO @teachers@
    USING (owner = session_user) WITH CHECK (owner = session_user);
CREATE POLICY own_rooms ON zachet.progress FOR SELECT TO @teachers@
    USING (room IN (SELECT r.room FROM zachet.rooms r WHERE r.owner = session_user));

-- The grade of right answers out of questions, for the ranges of 5, 4, 3 and 2 as the program
-- grades: all right is 5; else the last grade whose range holds right; else the highest grade
-- whose range starts at or below right; else 2.
CREATE FUNCTION zachet.grade_for(p_right int, p_questions int, p_low int[], p_high int[])
RETURNS text LANGUAGE plpgsql IMMUTABLE
SET search_path = zachet, pg_temp AS $$
DECLARE
    grades constant text[] := ARRAY['5', '4', '3', '2'];
    found_grade text;
BEGIN
    IF p_right = p_questions THEN
        RETURN '5';
    END IF;
    FOR i IN 1..4 LOOP
        IF p_low[i] <= p_right AND p_right <= p_high[i] THEN
            found_grade := grades[i];
        END IF;
    END LOOP;
    IF found_grade IS NOT NULL THEN
        RETURN found_grade;
    END IF;
    FOR i IN 1..4 LOOP
        IF p_low[i] <= p_right THEN
            RETURN grades[i];
        END IF;
    END LOOP;
    RETURN '2';
END
$$;

-- The schema's version and the oldest program it serves, for every role of the class.
CREATE FUNCTION zachet.schema_version()
RETURNS TABLE (version int, oldest_program text) LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = zachet, pg_temp AS $$
    SELECT version, oldest_program FROM zachet.schema_info LIMIT 1
$$;

-- The room a station's connection names (options='-c zachet.room=...'); '' when none.
CREATE FUNCTION zachet.station_room()
RETURNS text LANGUAGE sql STABLE
SET search_path = zachet, pg_temp AS $$
    SELECT coalesce(current_setting('zachet.room', true), '')
$$;

-- The room's current publication and whether new students may start; no row before one. The
-- claim names it; once the teacher has given the room up, the room's latest publication stays
-- current (closed after Закончить), so that a station tells its students that testing is over.
CREATE FUNCTION zachet.station_current()
RETURNS TABLE (publication_id text, open bool) LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = zachet, pg_temp AS $$
    SELECT p.id, p.open
    FROM zachet.publications p
    LEFT JOIN zachet.rooms r ON r.room = p.room AND r.publication_id = p.id
    WHERE p.room = zachet.station_room()
    ORDER BY r.room IS NOT NULL DESC, p.published_at DESC, p.id
    LIMIT 1
$$;

-- A publication as a station may see it: without its keys.
CREATE FUNCTION zachet.station_publication(p_id text)
RETURNS bytea LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = zachet, pg_temp AS $$
DECLARE
    copy bytea;
BEGIN
    SELECT p.station_copy INTO copy FROM zachet.publications p WHERE p.id = p_id;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'no_data_found',
            MESSAGE = format('Публикации %s нет на сервере класса.', p_id);
    END IF;
    RETURN copy;
END
$$;

CREATE FUNCTION zachet.refuse(p_message text)
RETURNS void LANGUAGE plpgsql IMMUTABLE
SET search_path = zachet, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'invalid_parameter_value', MESSAGE = p_message;
END
$$;

-- The bank-order bits of the answers a question has (bit k-1: answer k is there).
CREATE FUNCTION zachet.present_answers(p_answers text[])
RETURNS int LANGUAGE sql IMMUTABLE
SET search_path = zachet, pg_temp AS $$
    SELECT coalesce(bit_or(1 << (k - 1)), 0)::int
    FROM generate_subscripts(p_answers, 1) k WHERE p_answers[k] <> ''
$$;

-- A question is right when it has a right answer and exactly its right answers were chosen.
-- A question whose answer code names one answer twice ("11", "113") is, as in the program,
-- never right.
CREATE FUNCTION zachet.is_right(p_chosen int, p_key int, p_multi bool, p_countable bool)
RETURNS bool LANGUAGE sql IMMUTABLE
SET search_path = zachet, pg_temp AS $$
    SELECT p_countable AND p_key <> 0 AND p_chosen = p_key
        AND p_multi = (p_key & (p_key - 1) <> 0)
$$;

-- A finished session's chosen answers, graded here as the program grades them. Stored once
-- under its id; a resend returns the stored verdict: the grade, and the keys and whether each
-- question was counted right, in asking order. Only a publication of the station's own room
-- takes it, closed or not: a session finished after the teacher closed it is still taken.
CREATE FUNCTION zachet.submit_session(
    p_id text, p_publication text, p_station text, p_computer text, p_student text,
    p_session_date text, p_statistics_date text, p_bank_numbers int[], p_chosen int[])
RETURNS TABLE (grade text, keys int[], rights bool[]) LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = zachet, pg_temp AS $$
DECLARE
    pub zachet.publications%ROWTYPE;
    asked constant int := coalesce(cardinality(p_bank_numbers), 0);
    faulty int;
    right_count int;
    stored int;
BEGIN
    IF p_id IS NULL OR p_id !~ '^[a-z0-9-]{1,64}$' THEN
        PERFORM zachet.refuse('Неверный номер сеанса.');
    END IF;
    IF p_station IS NULL OR p_station !~ '^[a-z0-9-]{1,64}$' THEN
        PERFORM zachet.refuse('Неверный номер компьютера ученика.');
    END IF;
    SELECT * INTO pub FROM zachet.publications p WHERE p.id = p_publication;
    IF NOT FOUND THEN
        PERFORM zachet.refuse(format('Публикации %s нет на сервере класса.', p_publication));
    END IF;
    IF pub.room <> zachet.station_room() THEN
        PERFORM zachet.refuse(format('Публикация %s не из этого кабинета.', p_publication));
    END IF;
    IF p_student IS NULL OR p_session_date IS NULL OR p_statistics_date IS NULL
        OR p_computer IS NULL OR char_length(p_student) > 50
        OR char_length(p_session_date) > 15 OR char_length(p_statistics_date) > 20
        OR char_length(p_computer) > 255 THEN
        PERFORM zachet.refuse('Сеанс не принят: имя ученика, дата или имя компьютера '
                              'длиннее допустимого или не указаны.');
    END IF;
    IF coalesce(cardinality(p_chosen), 0) <> asked
        OR asked > 0 AND (array_ndims(p_bank_numbers) <> 1 OR array_ndims(p_chosen) <> 1) THEN
        PERFORM zachet.refuse('Сеанс не принят: ответов не столько, сколько вопросов.');
    END IF;
    IF asked > pub.questions_per_student THEN
        PERFORM zachet.refuse(format('Сеанс не принят: %s вопросов, а ученик отвечает на %s.',
                                     asked, pub.questions_per_student));
    END IF;
    IF (SELECT count(DISTINCT b) FROM unnest(p_bank_numbers) b) <> asked THEN
        PERFORM zachet.refuse('Сеанс не принят: вопрос назван дважды или не назван.');
    END IF;
    SELECT b INTO faulty FROM unnest(p_bank_numbers) b
    WHERE NOT EXISTS (SELECT 1 FROM zachet.publication_questions q
                      WHERE q.publication_id = pub.id AND q.bank_number = b)
    LIMIT 1;
    IF FOUND THEN
        PERFORM zachet.refuse(format('Сеанс не принят: в публикации нет вопроса %s.', faulty));
    END IF;
    SELECT u.b INTO faulty
    FROM unnest(p_bank_numbers, p_chosen) u(b, c)
    JOIN zachet.publication_questions q ON q.publication_id = pub.id AND q.bank_number = u.b
    WHERE u.c IS NULL OR u.c < 0 OR u.c & ~zachet.present_answers(q.answers) <> 0
    LIMIT 1;
    IF FOUND THEN
        PERFORM zachet.refuse(format('Сеанс не принят: в вопросе %s выбран ответ, '
                                     'которого в нём нет.', faulty));
    END IF;

    -- A resend comes from the station that sent first; another cannot read a session by its id.
    IF EXISTS (SELECT 1 FROM zachet.sessions s WHERE s.id = p_id AND s.station_id <> p_station) THEN
        PERFORM zachet.refuse('Сеанс с этим номером прислан с другого компьютера.');
    END IF;

    SELECT count(*) INTO right_count
    FROM unnest(p_bank_numbers, p_chosen) u(b, c)
    JOIN zachet.publication_questions q ON q.publication_id = pub.id AND q.bank_number = u.b
    WHERE zachet.is_right(u.c, q.key, q.multi, q.countable);

    INSERT INTO zachet.sessions (id, publication_id, owner, room, station_id, computer, student,
        session_date, statistics_date, test_name, grade, right_count, asked,
        questions_per_student)
    VALUES (p_id, pub.id, pub.owner, pub.room, p_station, p_computer, p_student,
        p_session_date, p_statistics_date, pub.test_name,
        zachet.grade_for(right_count, pub.questions_per_student, pub.low, pub.high),
        right_count, asked, pub.questions_per_student)
    ON CONFLICT (id) DO NOTHING;
    GET DIAGNOSTICS stored = ROW_COUNT;
    IF stored = 1 THEN
        INSERT INTO zachet.session_answers (session_id, owner, position, bank_number, question,
            answers, chosen, key, "right")
        SELECT p_id, pub.owner, u.position, u.b, q.question, q.answers, u.c, q.key,
            zachet.is_right(u.c, q.key, q.multi, q.countable)
        FROM unnest(p_bank_numbers, p_chosen) WITH ORDINALITY u(b, c, position)
        JOIN zachet.publication_questions q
            ON q.publication_id = pub.id AND q.bank_number = u.b;
    END IF;
    PERFORM pg_notify('zachet', pub.id);

    RETURN QUERY
    SELECT s.grade,
        coalesce((SELECT array_agg(a.key ORDER BY a.position) FROM zachet.session_answers a
                  WHERE a.session_id = s.id), '{}'),
        coalesce((SELECT array_agg(a."right" ORDER BY a.position) FROM zachet.session_answers a
                  WHERE a.session_id = s.id), '{}')
    FROM zachet.sessions s WHERE s.id = p_id;
END
$$;

-- A station's report on what it shows, for its own room; nobody else's row can be read here.
CREATE FUNCTION zachet.report_progress(p_station text, p_report bytea)
RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = zachet, pg_temp AS $$
DECLARE
    current_publication text;
BEGIN
    IF p_station IS NULL OR p_station !~ '^[a-z0-9-]{1,64}$' THEN
        PERFORM zachet.refuse('Неверный номер компьютера ученика.');
    END IF;
    IF p_report IS NULL OR octet_length(p_report) > 65536 THEN
        PERFORM zachet.refuse('Отчёт компьютера ученика больше 64 КиБ или пуст.');
    END IF;
    INSERT INTO zachet.progress AS p (room, station_id, report, updated_at)
    VALUES (zachet.station_room(), p_station, p_report, now())
    ON CONFLICT (room, station_id) DO UPDATE SET report = excluded.report, updated_at = now();
    SELECT r.publication_id INTO current_publication FROM zachet.rooms r
    WHERE r.room = zachet.station_room();
    IF current_publication IS NOT NULL THEN
        PERFORM pg_notify('zachet', current_publication);
    END IF;
END
$$;
