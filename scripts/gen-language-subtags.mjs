#!/usr/bin/env node
// Generates src/l10n/deprecated_language_subtags.inc: the deprecated primary
// language subtags of the IANA Language Subtag Registry together with their
// Preferred-Value replacements (e.g. "mo" -> "ro", "iw" -> "he").
//
// The registry data comes from the npm package `language-subtag-registry`
// (data/json/registry.json and data/json/meta.json). Usage:
//
//   cd $(mktemp -d) && npm install language-subtag-registry && \
//     node /work/main/scripts/gen-language-subtags.mjs \
//       > /work/main/src/l10n/deprecated_language_subtags.inc
//
// The package is looked up from the current working directory; pass its
// directory as the first argument to use a different copy:
//
//   node scripts/gen-language-subtags.mjs /path/to/node_modules/language-subtag-registry
//
// Only records of Type "language" that carry a Preferred-Value are emitted.
// Extlang, region, variant, grandfathered and redundant records are left out.
//
// The output is a bare initializer list, one `{u"old", u"new"},` line per
// entry, sorted by the deprecated subtag, meant to be #included inside
//
//   struct Replacement { const char16_t *deprecated; const char16_t *preferred; };
//   constexpr Replacement kReplacements[] = {
//   #include "deprecated_language_subtags.inc"
//   };

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

function packageDir() {
  if (process.argv[2]) return path.resolve(process.argv[2]);
  const require = createRequire(path.join(process.cwd(), 'noop.js'));
  try {
    return path.dirname(require.resolve('language-subtag-registry/package.json'));
  } catch {
    console.error(
      'language-subtag-registry not found from ' + process.cwd() + '.\n' +
      'Run `npm install language-subtag-registry` in this directory first, ' +
      'or pass the package directory as an argument.');
    process.exit(1);
  }
}

const dir = packageDir();
const readJson = (rel) => JSON.parse(readFileSync(path.join(dir, rel), 'utf8'));

const pkg = readJson('package.json');
const meta = readJson('data/json/meta.json');
const registry = readJson('data/json/registry.json');

const fileDate = meta['File-Date'];
if (!fileDate) {
  console.error('meta.json has no File-Date');
  process.exit(1);
}

const subtagRe = /^[a-z]{2,8}$/;
const seen = new Map();
for (const record of registry) {
  if (record.Type !== 'language') continue;
  const preferred = record['Preferred-Value'];
  if (!preferred) continue;
  const deprecated = String(record.Subtag).toLowerCase();
  const replacement = String(preferred).toLowerCase();
  if (!subtagRe.test(deprecated) || !subtagRe.test(replacement)) {
    console.error(`unexpected subtag in record: ${JSON.stringify(record)}`);
    process.exit(1);
  }
  if (seen.has(deprecated) && seen.get(deprecated) !== replacement) {
    console.error(`conflicting replacements for "${deprecated}"`);
    process.exit(1);
  }
  seen.set(deprecated, replacement);
}

const entries = [...seen.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

const out = [];
out.push('// Generated file, do not edit.');
out.push('// Produced by scripts/gen-language-subtags.mjs from the IANA Language Subtag');
out.push(`// Registry, File-Date ${fileDate} (npm package ${pkg.name} ${pkg.version}).`);
out.push(`// ${entries.length} deprecated language subtags with their Preferred-Value,`);
out.push('// sorted by the deprecated subtag: {deprecated, preferred}.');
for (const [deprecated, replacement] of entries) {
  out.push(`{u"${deprecated}", u"${replacement}"},`);
}
process.stdout.write(out.join('\n') + '\n');
