! Reference records for the header records of data groups on sequential results files, made by
! gfortran's own run time with the statements the header writer uses.
!
!   group_headers FORMATTED_FILE UNFORMATTED_FILE
program group_headers
  implicit none
  character(len=512) :: fmtd, unfm
  call get_command_argument(1, fmtd)
  call get_command_argument(2, unfm)

  open (21, file=trim(fmtd), status='replace', form='formatted')
  ! ("MYGRP", (10, 20), 22)
  write (21, '(A8,1P,4E16.8)') 'MYGRP   ', -4.0, 22.0, 10.0, 20.0
  ! ("NEG", (10), -2): -1 - NREF, ITAB(1), 0, 0
  write (21, '(A8,1P,4E16.8)') 'NEG     ', 1.0, 10.0, 0.0, 0.0
  ! ("DBL", (10, 20), 222), then "FORMAT24"
  write (21, '(A8,1P,4E16.8)') 'DBL     ', -5.0, 222.0, 10.0, 20.0
  write (21, '(8X,1P,4E16.8)') 24.16
  write (21, '(A8,8X,F8.2,8X,F8.2)') 'FORMAT24', 2.0, 24.16
  ! ("AFTER", (3), 1) on the file of width 24
  write (21, '(A8,1P,4E24.16)') 'AFTER   ', -4.0, 1.0, 3.0, 0.0
  close (21)

  open (22, file=trim(unfm), status='replace', form='unformatted')
  ! ("GNODE", (10), 31): predefined names are written on unformatted files
  write (22) 'GNODE   ', -4.0, 31.0, 10.0, 0.0
  ! ("DBL", (10, 20), 222), then "FORMAT24"
  write (22) 'DBL     ', -5.0, 222.0, 10.0, 20.0
  write (22) 24.16
  write (22) 'FORMAT24', 2.0, 24.16, 0.0, 0.0
  ! ("T3", (4, 5, 6), 3): five values, the fifth in a record of its own
  write (22) 'T3      ', -5.0, 3.0, 4.0, 5.0
  write (22) 6.0
  close (22)
end program group_headers
