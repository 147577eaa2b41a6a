#pragma once

class RecordDatabase;

// The tables of the station's record, kept in the file's user_version. Each step brings a file
// from one version to the next, in a transaction of its own that also sets the version, so a
// file is always at one version whatever stopped the application; a file of any earlier
// version is brought up step by step when it is opened.
namespace RecordSchema {

int latestVersion();

// Brings the file up to `version` (latest by default). Throws when the file is at a later
// version than this application knows: a newer version of it wrote rows that this one would
// read wrongly.
void migrate(RecordDatabase &database, int version = latestVersion());

// The file's version.
int version(RecordDatabase &database);

} // namespace RecordSchema
