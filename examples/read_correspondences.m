% U = read_correspondences (file)
%
% Reads a text file of correspondences, one per line as "x1 y1 x2 y2" in pixels (further
% columns are ignored; blank lines and lines starting with # are skipped), into the 6-by-N
% matrix [x1; y1; 1; x2; y2; 1]. Raises an error naming the file and line when the file
% cannot be read or a line has fewer than four numbers.
function U = read_correspondences (file)
  [fid, message] = fopen (file, 'r');
  if (fid < 0)
    error ('read_correspondences: cannot open ''%s'': %s', file, message);
  end
  cleanup = onCleanup (@() fclose (fid));
  table = zeros (0, 4);
  number = 0;
  while (true)
    line = fgetl (fid);
    if (~ischar (line))      % -1 at the end of the file
      break;
    end
    number = number + 1;
    line = strtrim (line);
    if (isempty (line) || line(1) == '#')
      continue;
    end
    values = str2double (strsplit (line));
    if (numel (values) < 4 || any (isnan (values(1:4))))
      error ('read_correspondences: %s, line %d: expected ''x1 y1 x2 y2'', got ''%s''', ...
             file, number, line);
    end
    table(end + 1, :) = values(1:4);
  end
  if (isempty (table))
    error ('read_correspondences: %s holds no correspondences', file);
  end
  N = size (table, 1);
  U = [table(:, 1:2)'; ones(1, N); table(:, 3:4)'; ones(1, N)];
end
