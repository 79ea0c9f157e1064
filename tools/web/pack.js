// Packs the web data into one file and its manifest:
//   node pack.js OUT_DIR NAME ROOT_DIR RELATIVE_PATH...
// writes OUT_DIR/NAME.pak (the files back to back, in the order given, each
// directory's files sorted) and OUT_DIR/data.json with each file's place, the
// package's size and CRC-32, which the page checks before the game starts.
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

const table = new Int32Array(256);
for (let n = 0; n < 256; n++) {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  table[n] = c;
}
function crc32(bytes) {
  let crc = -1;
  for (let i = 0; i < bytes.length; i++) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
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
const manifest = { package: name + '.pak', size: pack.length, crc32: crc32(pack), files };
fs.writeFileSync(path.join(outDir, 'data.json'), JSON.stringify(manifest));
console.log(`${name}.pak: ${files.length} files, ${pack.length} bytes`);
