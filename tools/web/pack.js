// Packs the web data into one file and its manifest:
//   node pack.js OUT_DIR NAME ROOT_DIR RELATIVE_PATH...
// writes OUT_DIR/NAME.pak (the files back to back, in the order given, each
// directory's files sorted) and OUT_DIR/data.json with each file's place, the
// package's size and checksum, which the page checks before the game starts.
'use strict';
const fs = require('fs');
const path = require('path');

const [outDir, name, root, ...wanted] = process.argv.slice(2);
if (!outDir || !name || !root || wanted.length === 0) {
  console.error('usage: node pack.js OUT_DIR NAME ROOT_DIR RELATIVE_PATH...');
  process.exit(2);
}

function walk(relative) {
  const full = path.join(root, relative);
  if (fs.statSync(full).isDirectory())
    return fs.readdirSync(full).sort().flatMap((entry) => walk(path.posix.join(relative, entry)));
  return [relative];
}

// A quick 32-bit checksum of the package (words multiplied in turn), cheap
// enough for the page to check 16 MB in a few milliseconds.
function checksum(bytes) {
  const words = Math.floor(bytes.length / 4);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  let h = bytes.length | 0;
  for (let i = 0; i < words; i++) h = Math.imul(h ^ view.getInt32(i * 4, true), 0x9e3779b1) + 0x7f4a7c15 | 0;
  for (let i = words * 4; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x9e3779b1) + 0x7f4a7c15 | 0;
  return h >>> 0;
}

const files = [];
const parts = [];
let offset = 0;
for (const relative of wanted.flatMap(walk)) {
  if (path.basename(relative).startsWith('.')) continue;
  const bytes = fs.readFileSync(path.join(root, relative));
  files.push([relative, offset, bytes.length]);
  parts.push(bytes);
  offset += bytes.length;
}
const pack = Buffer.concat(parts);
fs.writeFileSync(path.join(outDir, name + '.pak'), pack);
const manifest = { package: name + '.pak', size: pack.length, checksum: checksum(pack), files };
fs.writeFileSync(path.join(outDir, 'data.json'), JSON.stringify(manifest));
console.log(`${name}.pak: ${files.length} files, ${pack.length} bytes`);
