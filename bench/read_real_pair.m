## -*- texinfo -*-
## [U, pair] = read_real_pair (file)
##
## A real image pair's fixture as bench/make_real_pairs.py writes it (bench/realpairs/
## NAME.txt): comment lines "# key: value", then rows "x1 y1 x2 y2" in pixels. U is 6-by-N
## ([x1; y1; 1; x2; y2; 1], in the fixture's order, best SIFT ratio first). pair has name
## (the file's base name), size1 and size2 ([width height] of each image), truth (the known
## F, 3-by-3, u1' * F * u2 = 0, or [] where none is known), and, from the side file
## NAME.ref when there is one (bench/realpair_reference.m writes it), reference (the
## reference F), reference_inlier (1-by-N logical) and reference_kind ("truth" or
## "consensus"); these are empty without it.
function [U, pair] = read_real_pair (file)
  [~, name] = fileparts (file);
  keys = comment_keys (file);
  xy = dlmread (file, " ", numel (keys.lines), 0)';
  U = [xy(1:2, :); ones(1, columns (xy)); xy(3:4, :); ones(1, columns (xy))];
  pair.name = name;
  pair.size1 = str2num (keys.size1);
  pair.size2 = str2num (keys.size2);
  pair.truth = [];
  if (isfield (keys, "truth"))
    pair.truth = reshape (str2num (keys.truth), 3, 3);
  endif
  pair.reference = [];
  pair.reference_inlier = [];
  pair.reference_kind = "";
  ref = regexprep (file, '\.txt$', '.ref');
  if (exist (ref, "file"))
    rkeys = comment_keys (ref);
    pair.reference = reshape (str2num (rkeys.F), 3, 3);
    pair.reference_kind = strtrim (rkeys.kind);
    fid = fopen (ref);
    for i = 1:numel (rkeys.lines)
      fgetl (fid);
    endfor
    pair.reference_inlier = logical (fscanf (fid, "%d")');
    fclose (fid);
    if (numel (pair.reference_inlier) != columns (U))
      error ("read_real_pair: %s: %d flags for %d matches", ref, ...
             numel (pair.reference_inlier), columns (U));
    endif
  endif
endfunction

## The leading comment lines of a file, and their "key: value" pairs as fields.
function keys = comment_keys (file)
  keys.lines = {};
  fid = fopen (file);
  if (fid < 0)
    error ("read_real_pair: cannot open %s", file);
  endif
  while (true)
    line = fgetl (fid);
    if (! ischar (line) || isempty (line) || line(1) != "#")
      break;
    endif
    keys.lines{end+1} = line;
    t = regexp (line, '^#\s*(\w+):\s*(.*)$', "tokens", "once");
    if (! isempty (t))
      keys.(t{1}) = t{2};
    endif
  endwhile
  fclose (fid);
endfunction
