// The 11 music tracks as note text (the dialect is described in mml.h).
// Every track starts with the shared kit below: volume envelopes and drums.
#include "sound/music.h"

namespace {
// The drum macros end in a note without a length, so the caller adds one: $k8 is a kick lasting an
// eighth, $k8. a dotted one. Each sets its own waveform, envelope, volume and octave, so drums can
// follow each other in any order. $M and $m hold eight sixteenths, and their one step up an octave
// is matched by one down, so repeats do not drift. Macro names are case-sensitive, and a track
// should not reuse k, s, h, o, g, M or m, since the tracks below rely on the kit's meaning.
const char* const kKit = R"(
@v1 = { 15 14 13 12 11 11 10 10 9 | 9 }              ; lead: a pluck that holds
@v2 = { 13 10 8 6 5 4 3 2 2 1 1 0 }                  ; arpeggio and stab, dies away
@v3 = { 11 6 3 1 0 }                                 ; closed hat
@v4 = { 15 13 11 9 7 5 4 3 2 1 0 }                   ; snare
@v5 = { 15 15 13 10 6 3 0 }                          ; kick
@v6 = { 8 9 10 11 12 12 12 11 | 11 }                 ; soft swell for slow lines
@v7 = { 15 12 10 9 8 7 6 6 5 5 4 4 3 3 2 2 1 1 0 }   ; bell, long decay
@v8 = { 8 6 4 3 2 1 1 0 }                            ; ghost note
$k = @2 @v5 v15 o0 c
$s = @0 @v4 v11 o0 a+
$h = @0 @v3 v6 o1 d+
$o = @0 @v7 v5 o1 c+
$g = @0 @v8 v7 o0 a+
; half-bar arpeggios of a major and a minor triad from c (shift them with k)
$M = l16 c e g > c < g e c e
$m = l16 c e- g > c < g e- c e-
)";

// Puts the kit before the track, so its macros and envelopes are defined ahead of their first use.
// Both raw strings begin and end with a line break, which keeps the last kit definition apart from
// the first line of the track.
std::string WithKit(const char* text) { return std::string(kKit) + text; }

// The notes are written in C and K5 moves them up five semitones to F. Lowercase k picks the chord
// inside that key: k-5 $M is the major triad on g, k-3 $m the minor one on a. Channel A plays the
// tune, B the arpeggios, C the bass and D the drums. All four must add up to the same 32 bars or
// they drift apart: A has 6+2, 6+2, 8 and 6+2, while D has (7+1) x 4.
const char* const kTitle = R"(
; F major, 144 bpm: bright and inviting, a singing lead over rolling arpeggios.
; A A' B A' (32 bars).
$a = o4 e g > c4 < b > c d4 < / b4. g d4 g4 / a > c e4 d c < b4 / b4 g4 e4 r4 / a > c f4 e d c4 < / g4 e g > c4. < r /
$endA = f4 a4 g4 b4 / > c2 < r4 g4 /
$endB = f e d f b4 > d4 < / > c4 < g e c4 r4 /
$b = > c4. < a f4 a4 / b4. g d4 b4 / > e4. d < b4 g4 / a2 > c4 < a4 / > d4. c < a4 f4 / g a b > c d4 e4 < / > e4 c4 f4 e4 < / > d2 < r4 g4 /
ABCD t144 K5
A @1 v12 @v1 l8 q7  $a $endA $a $endB $b $a $endB
$C = o3 k0 $M $M
$G = o3 k-5 $M $M
$Am = o3 k-3 $m $m
$Em = o3 k4 $m $m
$F = o3 k5 $M $M
$Dm = o3 k2 $m $m
$DmG = o3 k2 $m o3 k-5 $M
$CF = o3 k0 $M o3 k5 $M
$arpA = $C / $G / $Am / $Em / $F / $C / $DmG / $C /
B @2 v6 @v2  $arpA $arpA  $F / $G / $Em / $Am / $Dm / $G / $CF / $G /  $arpA
$bx = o3 l8 c c > c < c
$by = o3 l8 g c > c < g
$bassA = k0 $bx $by / k-5 $bx $by / k-3 $bx $by / k4 $bx $by / k5 $bx $by / k0 $bx $by / k2 $bx k-5 $bx / k0 $bx $by /
C v15 q6  $bassA $bassA  k5 $bx $by / k-5 $bx $by / k4 $bx $by / k-3 $bx $by / k2 $bx $by / k-5 $bx $by / k0 $bx k5 $bx / k-5 $bx $by /  $bassA
$beat = $k8 $h8 $s8 $h8 $k8 $k8 $s8 $h8
$fill = $k8 $s16 $s16 $s8 $s16 $s16 $k8 $s8 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]4
)";

// This one has no K, so the notes are written at their sounding pitch. Four bars of four beats at
// 80 bpm give 16 x 60 / 80 = 12 seconds. @v9 replaces the swell just before the last whole note in
// A and B, because @v6 would hold its level where the ending has to sink to 0.
const char* const kGameover = R"(
; D minor, 80 bpm, played once: a slow falling line over a last cadence, 12 s.
@v9 = { 12 12 11 11 11 11 11 10 10 10 10 9 9 9 9 9 8 8 8 8 8 8 7 7 7 7 7 7 6 6 6 6 6 6 6 6 5 5 5 5 5 5 5 5 5 4 4 4 4 4 4 4 4 4 4 4 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 }
ABCD t80
A @1 v11 @v6 l8 o5  a4. g f4 e4 / d4. e f4 < b-4 > / g4. f e4 c+4 / @v9 d1 /
B @2 v6 @v6 o4      f2 e2 / d2 d2 / < b-2 a2 > / @v9 < a1 > /
C v15 o3            d1 / < b-1 > / < g2 a2 > / d1 /
D                   r1 / r1 / r1 / $k4 r2. /
)";

// Written in C, with K7 raising it to G. The stabs $st and $sm play just the third and fifth on
// the offbeats and leave the root to the bass. Each fills half a bar, so a bar takes two, and the
// last bar of $sA can change chord midway with k5 $st k-5 $st.
const char* const kBattleA = R"(
; G major, 152 bpm: the upbeat journey through the starry sky. Offbeat stabs,
; an octave-jumping bass, a lead that bounces. A A B A (32 bars).
$a = o4 g g > c < g > e4 d c < / b4 g4 d4 r d / e g > c < b a4 e4 / f a > c d c4 < a4 / g g > c < g > e4 g4 < / > f4 e d < b4 g4 / a > c e d c < b a g / f4 a4 b4 > d4 < /
$b = o4 > c4. < a > c d c < a / b4. g b > d < b g / > e4. d < b > e d < b / > c2 < a4 r4 / > d4. c < a > d c < a / b4. a g b > e4 < / a4 > c4 f4 e d < / > d2 < b4 a g /
ABCD t152 K7
A @2 v12 @v1 l8 q7  $a $a $b $a
$st = o4 l8 r e r g
$sm = o4 l8 r e- r g
$sA = k0 $st $st / k-5 $st $st / k-3 $sm $sm / k5 $st $st / k0 $st $st / k-5 $st $st / k-3 $sm $sm / k5 $st k-5 $st /
B @1 v7 @v2  $sA $sA  k5 $st $st / k-5 $st $st / k4 $sm $sm / k-3 $sm $sm / k2 $sm $sm / k4 $sm $sm / k5 $st $st / k-5 $st $st /  $sA
$ob = o3 l8 c > c < c > c <
$oA = k0 $ob $ob / k-5 $ob $ob / k-3 $ob $ob / k5 $ob $ob / k0 $ob $ob / k-5 $ob $ob / k-3 $ob $ob / k5 $ob k-5 $ob /
C v15 q5  $oA $oA  k5 $ob $ob / k-5 $ob $ob / k4 $ob $ob / k-3 $ob $ob / k2 $ob $ob / k4 $ob $ob / k5 $ob $ob / k-5 $ob $ob /  $oA
$beat = $k8 $h16 $h16 $s8 $h8 $k16 $k16 $h8 $s8 $h16 $h16
$fill = $k8 $s16 $s16 $s8 $s16 $s16 $k8 $s8 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]4
)";

// Written in A minor, with K7 raising it to E minor. $aA, $aB, $gA and $gB are four bars long, so
// each is doubled to match an eight-bar section of the tune. In $gal an eighth and two sixteenths
// come three times, then two eighths: 12 + 4 = 16 sixteenths, one bar. The last chord of $aB is k4
// $M, not $m, because the lead plays g+ there.
const char* const kBattleA2 = R"(
; E minor, 166 bpm: the starry sky again, harder: galloping bass, 16th-note
; arpeggios and a driving beat. A A B A (32 bars).
$a = o4 a a16 b16 > c < a > e4 d c < / c a16 g16 f a > c4. < a / g g16 a16 g e g4 > c < g / b4 > d4 < b g d4 / a a16 b16 > c < a > e4 g e < / > f4 e d c4 < a4 / g > c e g e c < g e / b4 > d4 e4 d4 < /
$b = o4 > d4. < a f a > d f < / > e4. c < a > c e a < / > f e d c < a4 > c4 < / b4 g+4 e4 g+4 / > d4. < a f a > d f < / > e4. c < a > c e g < / > f4 e4 d4 c4 < / b2 g+4 b4 /
ABCD t166 K7
A @1 v12 @v1 l8 q7  $a $a $b $a
$aA = o4 k-3 $m $m / o4 k5 $M $M / o4 k0 $M $M / o4 k-5 $M $M /
$aB = o4 k2 $m $m / o4 k-3 $m $m / o4 k5 $M $M / o4 k4 $M $M /
B @0 v6 @v2  [$aA]2 [$aA]2 [$aB]2 [$aA]2
$gal = o3 l16 c8 c c c8 c c c8 c c > c8 < c8
$gA = k-3 $gal / k5 $gal / k0 $gal / k-5 $gal /
$gB = k2 $gal / k-3 $gal / k5 $gal / k4 $gal /
C v15 q6  [$gA]2 [$gA]2 [$gB]2 [$gA]2
$beat = $k16 $h16 $h16 $h16 $s16 $h16 $k16 $h16 $h16 $h16 $k16 $h16 $s16 $h16 $h16 $h16
$fill = $k8 $s16 $s16 $s8 $s16 $s16 $k8 $s8 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]4
)";

// Written in C, with K3 raising it to E flat. $bM and $bm fill a bar, while $bh and $hh fill half
// of one for the bar that moves from k5 to k-5. The bass pattern $hb uses only root and fifth, so
// it fits under major and minor chords alike and needs no second version.
const char* const kBattleB = R"(
; E-flat major, 120 bpm: the dusk skies, warm and a little wistful. A long
; swelling lead over bell-like broken chords. A B A (24 bars).
$a = o4 a4. g a4 > c4 < / b4. a g4 e4 / f4. e d4 f4 / g2. r4 / e4. d e4 g4 / a4. g a4 > c4 < / > d4. c < b4 a4 / g1 /
$b = o4 > c4. < b a4 e4 / g4. f+ e4 b4 / a4. g f4 a4 / g2 e4 g4 / f4. g a4 > d4 < / g4 b4 > e4 d4 < / > c4. < b a4 f4 / g2 b4 > d4 < /
ABCD t120 K3
A @2 v11 @v6 l8 q8  $a $b $a
$bM = o3 l8 c g > e < g > c < g > e < g
$bm = o3 l8 c g > e- < g > c < g > e- < g
$bh = o3 l8 c g > e < g
$cA = k5 $bM / k4 $bm / k2 $bm / k-5 $bM / k0 $bM / k-3 $bm / k5 $bh k-5 $bh / k0 $bM /
B @1 v7 @v7  $cA  k-3 $bm / k4 $bm / k5 $bM / k0 $bM / k2 $bm / k4 $bm / k5 $bM / k-5 $bM /  $cA
$hb = o3 c4. c8 < g4 > c4
$hh = o3 c4. c8
$dA = k5 $hb / k4 $hb / k2 $hb / k-5 $hb / k0 $hb / k-3 $hb / k5 $hh k-5 $hh / k0 $hb /
C v15 q7  $dA  k-3 $hb / k4 $hb / k5 $hb / k0 $hb / k2 $hb / k4 $hb / k5 $hb / k-5 $hb /  $dA
$beat = $k8 $h8 $s8 $h8 $h8 $k8 $s8 $h8
$fill = $k8 $h8 $s8 $h8 $k8 $s16 $s16 $s8 $o8
D [ [$beat /]7 $fill / ]3
)";

// Written in A minor and lowered to G minor by K-2. The cadence in $rA is k-3 $m, k-5 $M, k5 $M,
// k4 $M: chords on a, g, f and e before the key shift. Channel A then sets K10, which is -2 + 12,
// so the lead keeps the key but sounds an octave higher. A change of key has to alter both K
// values.
const char* const kBattleB2 = R"(
; G minor, 148 bpm: dusk turning dramatic, a falling minor cadence (i VII VI V)
; under rising sequences. A A B A (32 bars).
$a = o4 e a b > c < b4 a e / d g a b a4 g d / c f g a g4 f c / b4 g+4 e4 r4 / e a b > c e4 d c < / b > d c < b a4 g4 / a g f e g+4 b4 / a2 r4 e4 /
$b = o4 f4. a > d4 c4 < / > c4. < b a4 e4 / f4. a > d4 e4 < / > e2 < b4 g+4 / a4. g f4 a4 / b4. a g4 b4 / > c4 < b4 a4 > c4 < / b2. r4 /
ABCD t148 K-2
A K10 @2 v12 @v1 l8 q7  $a $a $b $a
$rA = o4 k-3 $m $m / o4 k-5 $M $M / o4 k5 $M $M / o4 k4 $M $M / o4 k-3 $m $m / o4 k-5 $M $M / o4 k5 $M o4 k4 $M / o4 k-3 $m $m /
$rB = o4 k2 $m $m / o4 k-3 $m $m / o4 k2 $m $m / o4 k4 $M $M / o4 k5 $M $M / o4 k-5 $M $M / o4 k-3 $m o4 k5 $M / o4 k4 $M $M /
B @1 v6 @v2  $rA $rA $rB $rA
$ob = o3 l8 c > c < c > c <
$oA = k-3 $ob $ob / k-5 $ob $ob / k5 $ob $ob / k4 $ob $ob / k-3 $ob $ob / k-5 $ob $ob / k5 $ob k4 $ob / k-3 $ob $ob /
$oB = k2 $ob $ob / k-3 $ob $ob / k2 $ob $ob / k4 $ob $ob / k5 $ob $ob / k-5 $ob $ob / k-3 $ob k5 $ob / k4 $ob $ob /
C v15 q5  $oA $oA $oB $oA
$beat = $k16 $h16 $h16 $h16 $s16 $h16 $k16 $h16 $h16 $h16 $k16 $h16 $s16 $h16 $h16 $h16
$fill = $k8 $s16 $s16 $s8 $s16 $s16 $k8 $s8 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]4
)";

// A bar here is twelve eighths, or six quarter notes, so 20 bars last 120 x 60 / 150 = 48 seconds.
// Each phrase is a two-bar opening plus a two-bar ending, and every accompaniment macro from $pA
// to $qBB covers four bars. $aEnd stops on the k-5 chord, which leaves the tune open and leads
// back to the start when it loops.
const char* const kBattle1 = R"(
; D major, 12/8 at 150 bpm (a quarter note each): the meadow, a lilting
; pastoral tune over rocking broken chords. A A' B B' A (20 bars).
$a = o4 e4 f g4 e c4 d e4 g / a4 g f4 a > c4. < a4. /
$aEnd = o4 g4 e c4 e g4 a g4 e / d4. g4. b4 a g4 f /
$aEndB = o4 f4 e d4 f b4 a g4 b / > c2. < r4. g4. /
$b = o4 a4. > c4 < a f4. a4. / g4. e4 g > c4. < g4. /
$bEnd = o4 a4 b > c4 d e4. c4. / d4. < b4 > d g4. r4. /
$bEndB = o4 > d4 c < a4 f g4 a b4 > d < / > c2. < g4. e4. /
ABCD t150 K2
A @1 v12 @v1 l8 q7  $a $aEnd $a $aEndB $b $bEnd $b $bEndB $a $aEnd
$pM = o3 l8 c g > c e c < g
$pm = o3 l8 c g > c e- c < g
$pA = k0 $pM $pM / k5 $pM $pM / k0 $pM $pM / k-5 $pM $pM /
$pAB = k0 $pM $pM / k5 $pM $pM / k2 $pm k-5 $pM / k0 $pM $pM /
$pB = k5 $pM $pM / k0 $pM $pM / k-3 $pm $pm / k-5 $pM $pM /
$pBB = k5 $pM $pM / k0 $pM $pM / k2 $pm k-5 $pM / k0 $pM $pM /
B @2 v6 @v7  $pA $pAB $pB $pBB $pA
$pb = o3 c4. < g4. >
$qA = k0 $pb $pb / k5 $pb $pb / k0 $pb $pb / k-5 $pb $pb /
$qAB = k0 $pb $pb / k5 $pb $pb / k2 $pb k-5 $pb / k0 $pb $pb /
$qB = k5 $pb $pb / k0 $pb $pb / k-3 $pb $pb / k-5 $pb $pb /
$qBB = k5 $pb $pb / k0 $pb $pb / k2 $pb k-5 $pb / k0 $pb $pb /
C v15 q7  $qA $qAB $qB $qBB $qA
$beat = $k8 $h8 $h8 $s8 $h8 $h8 $k8 $h8 $h8 $s8 $h8 $g8
$fill = $k8 $h8 $h8 $s8 $h8 $h8 $k8 $s8 $s8 $s8 $s16 $s16 $o8
D [ [$beat /]3 $fill / ]5
)";

// Written in C, with K-3 lowering it to A; channel A uses K9, the same key an octave up. $tb
// carries the 3+3+2 rhythm in eighths: c4. g4. c4. It takes a whole bar, so the bass stays on k5
// in the bar where the stabs move from k5 to k-5.
const char* const kBattle2 = R"(
; A major, 120 bpm: the seaside, a breezy calypso: 3+3+2 rhythms, offbeat
; guitar-like stabs and a skipping bass. A B A (24 bars).
$a = o4 e4. g4. > c4 < / a4. f4. a4 / g4. d4. b4 / > c < b > c < g4. e4 / e4. g4. > c4 < / a4. > c4. f4 < / > e d c < b4. a b / > c2 < r4 g4 /
$b = o4 a4. > c4. e4 < / b4. g4. e4 / f4. a4. > c4 < / b a g b4. d4 / a4. > c4. e4 < / > d c < b g4. e4 / f4. a4. b4 / > c2. < r4 /
ABCD t120 K-3
A K9 @2 v12 @v1 l8 q6  $a $b $a
$st = o4 l8 r e r g
$sm = o4 l8 r e- r g
$sA = k0 $st $st / k5 $st $st / k-5 $st $st / k0 $st $st / k0 $st $st / k5 $st $st / k-5 $st $st / k0 $st $st /
B @1 v7 @v2 q4  $sA  k-3 $sm $sm / k4 $sm $sm / k5 $st $st / k-5 $st $st / k-3 $sm $sm / k4 $sm $sm / k5 $st k-5 $st / k0 $st $st /  $sA
$tb = o3 l8 c4. g4. > c4 <
$tA = k0 $tb / k5 $tb / k-5 $tb / k0 $tb / k0 $tb / k5 $tb / k-5 $tb / k0 $tb /
C v15 q6  $tA  k-3 $tb / k4 $tb / k5 $tb / k-5 $tb / k-3 $tb / k4 $tb / k5 $tb / k0 $tb /  $tA
$beat = $k8. $h16 $s8 $h8 $k8. $k16 $s8 $h8
$fill = $k8. $s16 $s8 $s8 $k8. $s16 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]3
)";

// Written in A minor, with K3 raising it to C minor. The riff is spelled from a while the
// arpeggios start on c, so its k is the arpeggio's plus 3, less an octave when that gets too high:
// k-3 becomes k0, k-2 becomes k1, and k5 becomes 8 - 12 = k-4. Change a chord in $vA or $vB and
// the matching bar of $rA or $rB must follow. The flat-II is k-2 $M, where the lead plays b-.
const char* const kBattle3 = R"(
; C minor, 160 bpm: the volcano, heavy and driving: a rumbling ostinato bass,
; a flat-II lurch and a pounding beat. A A B B (32 bars).
$a = o4 a4 > c4 e4 d c < / b4 a4 g+4 a4 / > c4 < a4 f4 a > c < / b4 g4 d4 g b / a4 > c4 e4 a4 < / > g f e d c < b a g+ / b-4 > d4 f4 d4 < / e4 g+4 b4 > e4 < /
$b = o4 > d2 f4 e4 < / > c2 < a4 > c4 < / > d2 f4 a4 < / > g+2. < r4 / > a4 g4 f4 e4 < / > d4 c4 < b4 g4 / > d4 f4 b-4 a4 < / > g+4 < b4 > e4 < g+4 /
ABCD t160 K3
A @1 v12 @v1 l8 q7  $a $a $b $b
$vA = o4 k-3 $m $m / o4 k-3 $m $m / o4 k5 $M $M / o4 k-5 $M $M / o4 k-3 $m $m / o4 k-3 $m $m / o4 k-2 $M $M / o4 k4 $M $M /
$vB = o4 k2 $m $m / o4 k-3 $m $m / o4 k2 $m $m / o4 k4 $M $M / o4 k5 $M $M / o4 k-5 $M $M / o4 k-2 $M $M / o4 k4 $M $M /
B @0 v6 @v2  $vA $vA $vB $vB
$riff = o3 l8 a a > a < a g a f e
$rA = k0 $riff / k0 $riff / k-4 $riff / k-2 $riff / k0 $riff / k0 $riff / k1 $riff / k-5 $riff /
$rB = k5 $riff / k0 $riff / k5 $riff / k-5 $riff / k-4 $riff / k-2 $riff / k1 $riff / k-5 $riff /
C v15 q6  $rA $rA $rB $rB
$beat = $k8 $k8 $s8 $k8 $k8 $k8 $s8 $h16 $s16
$fill = $k8 $s16 $s16 $s8 $s16 $s16 $k8 $s8 $s16 $s16 $o8
D [ [$beat /]7 $fill / ]4
)";

// Written in A minor, with K2 raising it to B minor and K14 putting the lead an octave above that.
// The swing is written out as a dotted eighth plus a sixteenth, 3 + 1 sixteenths to a beat.
// Channel A sets no default length, so each note in $a and $b carries its own. $wh is half of $wk,
// for bars with two chords.
const char* const kBattle4 = R"(
; B minor, 116 bpm: a night of mice, sneaky and playful: swung staccato
; steps, tiptoe offbeats and a walking bass. A B A (24 bars).
$a = o4 a8. b16 > c8. < a16 e4 r4 / d8. e16 f8. d16 a4 r4 / g+8. a16 b8. g+16 e8. f16 g+8. b16 / a4 e4 a4 r4 / > c8. < b16 a8. g+16 a4 > e4 < / > d8. c16 < b8. a16 f4 > d4 < / > c8. < a16 f8. a16 b8. g+16 e8. g+16 / a4 r4 > a4 < r4 /
$b = o4 a8. > c16 < a8. f16 > c4 < r4 / g8. > c16 < g8. e16 > c4 < r4 / f8. a16 > d8. < a16 > f4 e4 < / > d4 c4 < b4 g+4 / a8. > c16 < a8. f16 > c4 < r4 / g8. > c16 e8. c16 g4 e4 < / f8. e16 d8. f16 e4 g+4 / a2 r2 /
ABCD t116 K2
A K14 @1 v12 @v1 q5  $a $b $a
$st = o4 l8 r e r g
$sm = o4 l8 r e- r g
$sA = k-3 $sm $sm / k2 $sm $sm / k4 $st $st / k-3 $sm $sm / k-3 $sm $sm / k2 $sm $sm / k5 $st k4 $st / k-3 $sm $sm /
B @1 v7 @v2 q3  $sA  k5 $st $st / k0 $st $st / k2 $sm $sm / k4 $st $st / k5 $st $st / k0 $st $st / k2 $sm k4 $st / k-3 $sm $sm /  $sA
$wk = o3 l4 c g > c < g
$wh = o3 l4 c g
$wA = k-3 $wk / k2 $wk / k4 $wk / k-3 $wk / k-3 $wk / k2 $wk / k5 $wh k4 $wh / k-3 $wk /
C v15 q4  $wA  k5 $wk / k0 $wk / k2 $wk / k4 $wk / k5 $wk / k0 $wk / k2 $wh k4 $wh / k-3 $wk /  $wA
$beat = $k8. $h16 $g8. $h16 $s8. $h16 $g8. $k16
$fill = $k8. $h16 $s8. $s16 $s8. $s16 $o8. $s16
D [ [$beat /]7 $fill / ]3
)";

// Written in C and lowered to B flat by K-2. The arpeggios switch to o4 with k9 or k7 where the
// bass has k-3 or k-5: o4 k9 is the same pitch as o5 k-3. The second chord is k2 $M because the
// lead plays f+ over it. The turn $t adds four bars, so D closes with a separate group of 3 + 1
// after its three groups of eight.
const char* const kBattle5 = R"(
; B-flat major, 138 bpm: the snowfield, crisp and sparkling: a bright lead,
; icy high arpeggios, a calm bass. A B A and a 4-bar turn (28 bars).
$a = o4 g4 > c4 < b4 g4 / f+4 a4 > d4 < a4 / g4 b4 > e4 d4 < / > c2 < a2 / a4 > c4 f4 e4 < / > d4 < b4 g4 b4 / > c4 < a4 > e4 d4 < / b2 g2 /
$b = o4 a4. g f4 a4 / g4. e c4 e4 / a4. > c f4 e4 < / > d2 < b2 / > c4. < b a4 > e4 < / > d4. c < b4 g4 / a4 > c4 < b4 > d4 < / b2. r4 /
$t = o4 e g > c < g e g > c e < / f a > c < a f a > c f < / e g > c e g4 e4 < / > d4 < b4 g4 d4 /
ABCD t138 K-2
A @2 v11 @v1 l8 q7  $a $b $a $t
$iA = o5 k0 $M $M / o5 k2 $M $M / o5 k4 $m $m / o4 k9 $m $m / o5 k5 $M $M / o4 k7 $M $M / o4 k9 $m $m / o4 k7 $M $M /
$iB = o5 k5 $M $M / o5 k0 $M $M / o5 k5 $M $M / o4 k7 $M $M / o4 k9 $m $m / o5 k4 $m $m / o5 k5 $M $M / o4 k7 $M $M /
B @1 v5 @v7  $iA $iB $iA  o5 k0 $M $M / o5 k5 $M $M / o5 k0 $M $M / o4 k7 $M $M /
$hb = o3 c4. c8 < g4 > c4
$hA = k0 $hb / k2 $hb / k4 $hb / k-3 $hb / k5 $hb / k-5 $hb / k-3 $hb / k-5 $hb /
$hB = k5 $hb / k0 $hb / k5 $hb / k-5 $hb / k-3 $hb / k4 $hb / k5 $hb / k-5 $hb /
C v15 q7  $hA $hB $hA  k0 $hb / k5 $hb / k0 $hb / k-5 $hb /
$beat = $k8 $h16 $h16 $h8 $h16 $h16 $s8 $h16 $h16 $h8 $h16 $h16
$fill = $k8 $h16 $h16 $s8 $h16 $h16 $k8 $s16 $s16 $s8 $o8
D [ [$beat /]7 $fill / ]3  [$beat /]3 $fill /
)";
}  // namespace

// The order here is the track number: RenderMusicTrack(0) gives Title and 10 gives Battle_5, so
// inserting or moving an entry renumbers those after it. Names also become file names under bgm.
// The flag is false only for Gameover, which plays once.
const std::vector<TrackText>& TrackTexts() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // entries, as the threads in WriteSounds do.
    static const std::vector<TrackText> tracks = {
        {"Title", true, WithKit(kTitle)},         {"Gameover", false, WithKit(kGameover)},
        {"Battle_A", true, WithKit(kBattleA)},   {"Battle_A2", true, WithKit(kBattleA2)},
        {"Battle_B", true, WithKit(kBattleB)},   {"Battle_B2", true, WithKit(kBattleB2)},
        {"Battle_1", true, WithKit(kBattle1)},   {"Battle_2", true, WithKit(kBattle2)},
        {"Battle_3", true, WithKit(kBattle3)},   {"Battle_4", true, WithKit(kBattle4)},
        {"Battle_5", true, WithKit(kBattle5)},
    };
    return tracks;
}
